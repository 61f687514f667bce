// The whole gigabit path of a 1920 × 1080 frame, from the renderer's finished frame to the kernel,
// against the send alone in the same run. Both go through the product's own output: the screen's frame
// outputs made from their table, the gigabit output the main window drives, its sender thread, the
// transport opened as in production (transmit ring, qdisc bypass) on one end of a veth pair between two
// network namespaces made for the run, and the main window's round reset (2056) on this thread.
//
// Reference, the send alone: the screen repeats the frame it sent last, so its packets are only put in
// place again and handed to the kernel. Candidate, the whole path: the composed frame, a render target of
// B, G, R, X pixels just drawn (untimed, as the renderer leaves it), goes to the outputs, which pack it
// straight into the screen's row packets, and then the same cycle goes out. CPU time of the
// whole process (the sender thread included), one of each per iteration; the counter "ratio" is whole path
// over send alone (goal: at most 1.2).
//
// /1500 plans the packets with the GigabitMaxPacket setting's default; /5784 with one 1920-pixel row
// per packet (the veth's MTU raised to carry it). Needs root and the ip tool.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/reference_ratio.h"
#include "common/pcap/pcap_api.h"
#include "platform/d3d/surface.h"
#include "player/foundation/settings/settings_store.h"
#include "player/output/gigabit/gigabit_output.h"
#include "player/output/gigabit/gigabit_transport.h"
#include "player/output/gigabit/tests/output_rig.h"
#include "player/output/registry/frame_sinks.h"
#include "testing/veth_namespaces.h"

namespace kav::output {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Packets the link has sent, read in its namespace; -1 when it cannot be read.
long long SentPackets(const std::string& ns, const std::string& link) {
    long long packets = -1;
    kav::testing::InNamespace(ns, [&] {
        std::ifstream dev("/proc/thread-self/net/dev");
        std::string line;
        while (std::getline(dev, line)) {
            const auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            name.erase(0, name.find_first_not_of(' '));
            if (name != link) continue;
            std::istringstream fields(line.substr(colon + 1));
            long long value = 0;
            // Receive: bytes, packets, errs, drop, fifo, frame, compressed, multicast; then transmit.
            for (int i = 0; i < 9 && fields >> value; ++i) {
            }
            fields >> packets;
        }
    });
    return packets;
}

// Draws a picture into the render target, as the renderer does each frame (`frame` moves it on).
void DrawPicture(kav::d3d::Surface& surface, int frame) {
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = surface.Row(y);
        for (int x = 0; x < kWidth; ++x)
            row[x] = 0xFF000000u | static_cast<uint32_t>(((x + frame) * 7) ^ (y * 13)) * 0x010203u;
    }
}

// A finished frame as the renderer leaves it: a render target with a picture in it.
std::shared_ptr<kav::d3d::Surface> FinishedFrameSurface() {
    auto surface =
        std::make_shared<kav::d3d::Surface>(kWidth, kHeight, kav::d3d::Format::X8R8G8B8,
                                            kav::d3d::Pool::Default, kav::d3d::kUsageRenderTarget, 0);
    DrawPicture(*surface, 0);
    return surface;
}

void BM_HandOverAgainstSend(benchmark::State& state) {
    if (::geteuid() != 0 || !kav::testing::HaveIpTool()) {
        state.SkipWithError("needs root and the ip tool to make a veth pair");
        return;
    }
    if (!common::LoadWinPcap()) {
        state.SkipWithError("the capture library does not load");
        return;
    }
    kav::testing::NamespacePair namespaces;
    if (!namespaces.ok()) {
        state.SkipWithError("could not make the namespaces");
        return;
    }
    kav::foundation::KavrinovaSettings settings;  // [Settings] as a first start writes it
    settings.GigabitMaxPacket = static_cast<int32_t>(state.range(0));
    const std::string mtu = std::to_string(settings.GigabitMaxPacket);
    if (kav::testing::RunQuietly("ip -n " + namespaces.sender() + " link set dev " + namespaces.senderLink() +
                                 " mtu " + mtu) != 0 ||
        kav::testing::RunQuietly("ip -n " + namespaces.receiver() + " link set dev " +
                                 namespaces.receiverLink() + " mtu " + mtu) != 0) {
        state.SkipWithError("could not set the veth's MTU");
        return;
    }

    PcapGigabitTransport transport(common::BoundPcap());
    GigabitOutputDeps deps;
    deps.transport = &transport;
    deps.screenSizes = [] { return std::vector<GigabitScreenSize>{{kWidth, kHeight}}; };
    deps.packetSizes = [&] { return std::pair{settings.GigabitMaxPacket, settings.GigabitMinPacket}; };
    testing_support::GigabitOutputRig rig(std::move(deps), namespaces.senderLink());
    GigabitOutput* output = rig.output.get();
    const int& rounds = rig.rounds;
    kav::testing::InNamespace(namespaces.sender(), [&] { output->startgibitsend(); });
    if (output->Sender() == nullptr || !output->Active()) {
        state.SkipWithError("the gigabit output did not start on the veth");
        return;
    }

    const FrameSinkList sinks = MakeFrameSinks({0, output});
    FinishedFrame frame;
    frame.screen = 0;
    frame.backBuffer = FinishedFrameSurface();

    bool stalled = false;
    // The main window sleeps in its event loop while the sender thread transmits, as in the player: a
    // wait that polled the loop would count its own spinning as the hand-over's CPU. The guard wakes
    // the wait now and then so that a lost round ends at its deadline.
    QTimer guard;
    guard.start(100);
    // Hands one cycle over and handles the main window's messages until it has gone out.
    const auto cycle = [&](const auto& handOver) {
        const int target = rounds + 1;
        handOver();
        QDeadlineTimer deadline(5000);
        while (rounds < target && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stalled = stalled || rounds < target;
    };
    const auto sendAlone = [&] { cycle([&] { output->RepeatScreenFrame(0); }); };
    const auto wholePath = [&] {
        cycle([&] {
            if (sinks.Deliver(FrameStage::Composed, frame) != 1) stalled = true;
        });
    };
    for (int warm = 0; warm < 3; ++warm) {
        sendAlone();
        wholePath();
    }
    const int roundsBefore = rounds;
    const long long packetsBefore = SentPackets(namespaces.sender(), namespaces.senderLink());
    // Each frame is drawn anew before it is handed over, untimed: the hand-over finds it where the
    // renderer leaves it, not evicted by the send before.
    int drawn = 0;
    const auto draw = [&] { DrawPicture(*frame.backBuffer, ++drawn); };
    bench::MeasureAgainstReference(state, bench::BenchClock::kProcessCpu, sendAlone, draw, wholePath);
    const long long packetsAfter = SentPackets(namespaces.sender(), namespaces.senderLink());
    output->stopgibitsend();

    // Every cycle of both went out whole: the screen's rows, the black row and the sync frame.
    const long long perCycle = static_cast<long long>(
        common::PlanRowPackets(kWidth, kHeight + 1, settings.GigabitMaxPacket, settings.GigabitMinPacket)
                .gibit_splitterPacks *
            (kHeight + 1) +
        1);
    const long long cycles = rounds - roundsBefore;
    // The link's own few packets (neighbour discovery of its addresses) may come between them.
    const long long extra = packetsAfter - packetsBefore - cycles * perCycle;
    if (stalled || cycles != 2 * static_cast<long long>(state.iterations()) || packetsBefore < 0 ||
        extra < 0 || extra > 64) {
        std::fprintf(stderr, "cycles %lld of %lld, packets %lld, expected %lld\n", cycles,
                     2 * static_cast<long long>(state.iterations()), packetsAfter - packetsBefore,
                     cycles * perCycle);
        state.SkipWithError("a cycle did not go out whole: the measured work did not happen");
        return;
    }
    state.counters["packets"] = static_cast<double>(perCycle);
    const double alone = state.counters["reference_ms"].value;
    const double ratio = state.counters["ratio"].value;
    std::printf(
        "gigabit hand-over, packets of at most %s bytes: whole path %.3f ms, send alone %.3f ms of CPU "
        "per frame, ratio %.3f (goal at most 1.2)\n",
        mtu.c_str(), alone * ratio, alone, ratio);
}
BENCHMARK(BM_HandOverAgainstSend)
    ->Arg(1500)
    ->Arg(5784)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace kav::output

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
