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
#include <memory>
#include <string>
#include <vector>

#include "bench/gigabit/link_counters.h"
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

// The product's gigabit output on one end of a veth pair made for the run, its packets planned with
// `maxPacket` (the veth's MTU set to carry them), a 1920 x 1080 screen, and the frame outputs the
// renderer hands its frames to; `skipReason` says why it could not be made.
class HandOverRig {
  public:
    explicit HandOverRig(int32_t maxPacket) {
        if (::geteuid() != 0 || !kav::testing::HaveIpTool()) {
            skipReason_ = "needs root and the ip tool to make a veth pair";
            return;
        }
        if (!common::LoadWinPcap()) {
            skipReason_ = "the capture library does not load";
            return;
        }
        if (!namespaces_.ok()) {
            skipReason_ = "could not make the namespaces";
            return;
        }
        settings_.GigabitMaxPacket = maxPacket;
        const std::string mtu = std::to_string(maxPacket);
        if (kav::testing::RunQuietly("ip -n " + namespaces_.sender() + " link set dev " +
                                     namespaces_.senderLink() + " mtu " + mtu) != 0 ||
            kav::testing::RunQuietly("ip -n " + namespaces_.receiver() + " link set dev " +
                                     namespaces_.receiverLink() + " mtu " + mtu) != 0) {
            skipReason_ = "could not set the veth's MTU";
            return;
        }
        GigabitOutputDeps deps;
        deps.transport = &transport_;
        deps.screenSizes = [] { return std::vector<GigabitScreenSize>{{kWidth, kHeight}}; };
        deps.packetSizes = [this] {
            return std::pair{settings_.GigabitMaxPacket, settings_.GigabitMinPacket};
        };
        rig_ = std::make_unique<testing_support::GigabitOutputRig>(std::move(deps), namespaces_.senderLink());
        kav::testing::InNamespace(namespaces_.sender(), [&] { rig_->output->startgibitsend(); });
        if (output().Sender() == nullptr || !output().Active()) {
            skipReason_ = "the gigabit output did not start on the veth";
            return;
        }
        sinks_ = MakeFrameSinks({0, &output()});
        frame_.screen = 0;
        frame_.backBuffer = FinishedFrameSurface();
        // The main window sleeps in its event loop while the sender thread transmits, as in the player:
        // a wait that polled the loop would count its own spinning as the hand-over's CPU. The guard
        // wakes the wait now and then so that a lost round ends at its deadline.
        guard_.start(100);
    }
    ~HandOverRig() {
        if (rig_) rig_->output->stopgibitsend();
    }

    const char* skipReason() const { return skipReason_; }
    GigabitOutput& output() { return *rig_->output; }
    int rounds() const { return rig_->rounds; }
    bool stalled() const { return stalled_; }
    const kav::foundation::KavrinovaSettings& settings() const { return settings_; }
    const kav::testing::NamespacePair& namespaces() const { return namespaces_; }
    long long SentPackets() const {
        return kav::output::SentPackets(namespaces_.sender(), namespaces_.senderLink());
    }
    // Row packets and the sync frame of one cycle.
    long long PacketsPerCycle() const {
        return static_cast<long long>(common::PlanRowPackets(kWidth, kHeight + 1, settings_.GigabitMaxPacket,
                                                             settings_.GigabitMinPacket)
                                              .gibit_splitterPacks *
                                          (kHeight + 1) +
                                      1);
    }

    // Hands one cycle over and handles the main window's messages until it has gone out.
    template <class HandOver>
    void Cycle(const HandOver& handOver) {
        const int target = rounds() + 1;
        handOver();
        QDeadlineTimer deadline(5000);
        while (rounds() < target && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stalled_ = stalled_ || rounds() < target;
    }
    // The screen repeats the frame it sent last: its packets only go out again.
    void SendAlone() {
        Cycle([&] { output().RepeatScreenFrame(0); });
    }
    // The composed frame goes to the outputs, which pack it into the screen's row packets, and out.
    void WholePath() {
        Cycle([&] {
            if (sinks_.Deliver(FrameStage::Composed, frame_) != 1) stalled_ = true;
        });
    }
    // Draws the next frame, as the renderer leaves it before the hand-over.
    void Draw() { DrawPicture(*frame_.backBuffer, ++drawn_); }

  private:
    const char* skipReason_ = nullptr;
    kav::testing::NamespacePair namespaces_;
    kav::foundation::KavrinovaSettings settings_;  // [Settings] as a first start writes it
    PcapGigabitTransport transport_{common::BoundPcap()};
    std::unique_ptr<testing_support::GigabitOutputRig> rig_;
    FrameSinkList sinks_;
    FinishedFrame frame_;
    QTimer guard_;
    int drawn_ = 0;
    bool stalled_ = false;
};

void BM_HandOverAgainstSend(benchmark::State& state) {
    HandOverRig rig(static_cast<int32_t>(state.range(0)));
    if (rig.skipReason() != nullptr) {
        state.SkipWithError(rig.skipReason());
        return;
    }
    for (int warm = 0; warm < 3; ++warm) {
        rig.SendAlone();
        rig.WholePath();
    }
    const int roundsBefore = rig.rounds();
    const long long packetsBefore = rig.SentPackets();
    // Each frame is drawn anew before it is handed over, untimed: the hand-over finds it where the
    // renderer leaves it, not evicted by the send before.
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kProcessCpu, [&] { rig.SendAlone(); }, [&] { rig.Draw(); },
        [&] { rig.WholePath(); });
    const long long packetsAfter = rig.SentPackets();

    // Every cycle of both went out whole: the screen's rows, the black row and the sync frame.
    const long long perCycle = rig.PacketsPerCycle();
    const long long cycles = rig.rounds() - roundsBefore;
    // The link's own few packets (neighbour discovery of its addresses) may come between them.
    const long long extra = packetsAfter - packetsBefore - cycles * perCycle;
    if (rig.stalled() || cycles != 2 * static_cast<long long>(state.iterations()) || packetsBefore < 0 ||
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
        "gigabit hand-over, packets of at most %d bytes: whole path %.3f ms, send alone %.3f ms of CPU "
        "per frame, ratio %.3f (goal at most 1.2)\n",
        rig.settings().GigabitMaxPacket, alone * ratio, alone, ratio);
}
BENCHMARK(BM_HandOverAgainstSend)
    ->Arg(1500)
    ->Arg(5784)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

// Frames of each side of a block in BM_ReceiverDown.
constexpr int kBlockFrames = 20;

// The whole hand-over with the receiver switched off (the veth's peer down: the sending end has no
// carrier, as with a pulled cable) against the same with the receiver on, in blocks of frames one after
// the other in the same run: CPU time of the whole process per frame with the receiver off as the
// benchmark time (goal: at most 1 ms), "on_ms" with it on, "ratio" off over on. Fails unless every
// cycle with the receiver on went out whole and none with it off sent a packet, each counted dropped.
void BM_ReceiverDown(benchmark::State& state) {
    HandOverRig rig(static_cast<int32_t>(state.range(0)));
    if (rig.skipReason() != nullptr) {
        state.SkipWithError(rig.skipReason());
        return;
    }
    const auto& ns = rig.namespaces();
    const std::string peer = "ip -n " + ns.receiver() + " link set dev " + ns.receiverLink();
    GigabitSender& sender = *rig.output().Sender();
    double onSeconds = 0, offSeconds = 0;
    long long onFrames = 0, offFrames = 0;
    const char* fault = nullptr;
    for (auto _ : state) {
        // Receiver on: the link is up again once the kernel says so.
        if (kav::testing::RunQuietly(peer + " up") != 0 ||
            !kav::testing::NamespacePair::WaitUp(ns.sender(), ns.senderLink())) {
            fault = "the receiver did not come back";
            break;
        }
        rig.Draw();
        rig.WholePath();  // the first frame after the link came back: the screen delivers anew
        const long long packets0 = rig.SentPackets();
        for (int i = 0; i < kBlockFrames; ++i) {
            rig.Draw();
            const double start = bench::ClockSeconds(bench::BenchClock::kProcessCpu);
            rig.WholePath();
            onSeconds += bench::ClockSeconds(bench::BenchClock::kProcessCpu) - start;
        }
        const long long sentOn = rig.SentPackets() - packets0;
        if (sentOn < kBlockFrames * rig.PacketsPerCycle())
            fault = "a cycle with the receiver on did not go out whole";
        onFrames += kBlockFrames;

        // Receiver off: the sending end loses its carrier a moment later.
        if (kav::testing::RunQuietly(peer + " down") != 0 ||
            !kav::testing::NamespacePair::WaitDown(ns.sender(), ns.senderLink())) {
            fault = "the sending end kept its carrier";
            break;
        }
        const uint64_t dropped0 = sender.DroppedFrames();
        const long long packets1 = rig.SentPackets();
        for (int i = 0; i < kBlockFrames; ++i) {
            rig.Draw();
            const double start = bench::ClockSeconds(bench::BenchClock::kProcessCpu);
            rig.WholePath();
            offSeconds += bench::ClockSeconds(bench::BenchClock::kProcessCpu) - start;
        }
        if (rig.SentPackets() != packets1 || sender.DroppedFrames() - dropped0 != kBlockFrames)
            fault = "a cycle with the receiver off was sent, or not counted as dropped";
        offFrames += kBlockFrames;
        state.SetIterationTime((offSeconds) / static_cast<double>(offFrames));
    }
    if (fault == nullptr && rig.stalled()) fault = "a cycle did not end";
    if (fault != nullptr) {
        state.SkipWithError(fault);
        return;
    }
    const double on = onSeconds * 1e3 / static_cast<double>(onFrames);
    const double off = offSeconds * 1e3 / static_cast<double>(offFrames);
    state.counters["on_ms"] = on;
    state.counters["off_ms"] = off;
    state.counters["ratio"] = on > 0 ? off / on : 0.0;
    std::printf(
        "gigabit output, packets of at most %d bytes: receiver off %.3f ms, on %.3f ms of CPU per frame "
        "(goal with it off: at most 1 ms)\n",
        rig.settings().GigabitMaxPacket, off, on);
}
BENCHMARK(BM_ReceiverDown)->Arg(1500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace kav::output

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
