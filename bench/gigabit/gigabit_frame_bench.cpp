// CPU time to cut one 1920 × 1080 frame into gigabit row packets, and, when run as root with the ip
// tool, to send it into a veth between two namespaces made for the run. The sending end is set up as
// in production; the peer end is up and nothing is bound to it (no capture), so what the sender pays
// besides its own work is the peer's kernel taking and discarding each frame, as a veth does.
//
// BM_SendMethods prints a table of every way of sending measured in one run: CPU milliseconds
// (user + system) per frame, min and median of the rounds, and the ratio of medians to the library's
// one write per packet. The kernel's own share has a floor, the last row: the ring already holds every
// frame and one call sends them. Most of a frame's cost is there, per packet (a buffer, the veth's
// forwarding, and the peer's receive run on this process's CPU); the medians are the figures to compare.
// A min far below its median is a round in which the kernel handed the peer's receive work to its
// softirq thread, outside this process.
//
// BM_SendMethods/1 runs the same table with the peer end down: the sending end has no carrier, as
// with a pulled cable. The product's sockets then hand nothing over (the link is asked first), so their
// rows show what building the queue costs and the production row next to nothing; the library's write
// per packet still offers every packet; the lent-pages ring never gets its slots back.
//
// The table fails unless the work it measures happened: with the peer up every method that sends put
// each round's packets on the link, with it down the sending end lost its carrier, nothing reached the
// link and the production transport saw its link down.
#include <benchmark/benchmark.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/gigabit/link_counters.h"
#include "bench/reference_ratio.h"
#include "common/pcap/packet_socket.h"
#include "common/pcap/pcap_api.h"
#include "common/pcap/raw_adapter.h"
#include "player/output/gigabit/gigabit_send_plan.h"
#include "player/output/gigabit/gigabit_transport.h"
#include "testing/veth_namespaces.h"

namespace kav::output {
namespace {

constexpr std::int32_t kMinPacket = 64;

GigabitSendPlan FullHdPlan() {
    const std::vector<GigabitScreenSize> screens = {{1920, 1080}};
    GigabitSendPlan plan = BuildGigabitSendPlan(screens, 1500, kMinPacket);
    std::vector<std::uint8_t>& buffer = plan.buffers[0].buf;
    for (std::size_t i = 0; i + 1920 * 3 < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>(i * 31);
    return plan;
}

void BM_BuildFullHdCycle(benchmark::State& state) {
    const GigabitSendPlan plan = FullHdPlan();
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    for (auto _ : state) {
        queue.Clear();
        QueueGigabitCycle(queue, plan, kMinPacket, false);
        benchmark::DoNotOptimize(queue.packet(queue.packetCount() - 1).data());
    }
    state.counters["packets"] = static_cast<double>(queue.packetCount());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * plan.totalQueueBytes);
}
BENCHMARK(BM_BuildFullHdCycle)->Unit(benchmark::kMillisecond);

// The namespaces and the bound capture library, or why the veth benchmarks cannot run.
struct Veth {
    std::unique_ptr<kav::testing::NamespacePair> namespaces;
    const char* skipReason = nullptr;
};

Veth MakeVeth() {
    Veth veth;
    if (::geteuid() != 0 || !kav::testing::HaveIpTool()) {
        veth.skipReason = "needs root and the ip tool to make a veth pair";
    } else if (!common::LoadWinPcap()) {
        veth.skipReason = "the capture library does not load";
    } else {
        veth.namespaces = std::make_unique<kav::testing::NamespacePair>();
        if (!veth.namespaces->ok()) veth.skipReason = "could not make the namespaces";
    }
    return veth;
}

// What the gigabit sender does with a cycle: straight into the transmit ring where the adapter has
// one, else through the queue.
void SendCycle(PcapGigabitTransport& transport, common::SendQueue& queue, const GigabitSendPlan& plan) {
    const bool built = transport
                           .TransmitBuilt(plan.largestPacket,
                                          [&](common::PacketSink& sink) {
                                              QueueGigabitCycle(sink, plan, kMinPacket, false);
                                          })
                           .has_value();
    if (!built) {
        queue.Clear();
        QueueGigabitCycle(queue, plan, kMinPacket, false);
        transport.Transmit(queue);
    }
}

void BM_SendFullHdCycleIntoVeth(benchmark::State& state) {
    Veth veth = MakeVeth();
    if (veth.skipReason != nullptr) {
        state.SkipWithError(veth.skipReason);
        return;
    }
    PcapGigabitTransport transport(common::BoundPcap());
    bool opened = false;
    kav::testing::InNamespace(veth.namespaces->sender(),
                              [&] { opened = transport.Open(veth.namespaces->senderLink()); });
    if (!opened) {
        state.SkipWithError("could not open the veth end");
        return;
    }
    const GigabitSendPlan plan = FullHdPlan();
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    for (auto _ : state)
        SendCycle(transport, queue, plan);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * plan.totalQueueBytes);
}
BENCHMARK(BM_SendFullHdCycleIntoVeth)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The production path against the library's one write per packet, building the cycle each time, on the
// same veth in the same iteration.
void BM_ProductionAgainstPerPacketSend(benchmark::State& state) {
    Veth veth = MakeVeth();
    if (veth.skipReason != nullptr) {
        state.SkipWithError(veth.skipReason);
        return;
    }
    common::RawAdapter adapter;
    PcapGigabitTransport transport(common::BoundPcap());
    bool opened = false;
    kav::testing::InNamespace(veth.namespaces->sender(), [&] {
        adapter = common::OpenRawAdapter(common::BoundPcap(), veth.namespaces->senderLink());
        opened = transport.Open(veth.namespaces->senderLink());
    });
    if (!adapter.isOpen() || !opened) {
        state.SkipWithError("could not open the veth end");
        return;
    }
    const GigabitSendPlan plan = FullHdPlan();
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kProcessCpu,
        [&] {
            queue.Clear();
            QueueGigabitCycle(queue, plan, kMinPacket, false);
            benchmark::DoNotOptimize(common::TransmitSendQueue(*adapter.api(), adapter.handle(), queue));
        },
        [&] { SendCycle(transport, queue, plan); });
    state.counters["packets"] = static_cast<double>(queue.packetCount());
}
BENCHMARK(BM_ProductionAgainstPerPacketSend)->Unit(benchmark::kMillisecond)->UseManualTime();

// A transmit ring of the bench's own, for the ways production does not send: the kernel lending the
// ring's pages to each frame (no virtio header), and the kernel floor, where the ring already holds
// every frame and a round only hands the slots back to the kernel with one call.
class BenchRing {
  public:
    BenchRing(const std::string& link, bool copyIntoPacket, const common::SendQueue& queue)
        : copyIntoPacket_(copyIntoPacket) {
        fd_ = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        const int version = TPACKET_V2;
        const int on = 1;
        ::setsockopt(fd_, SOL_PACKET, PACKET_VERSION, &version, sizeof version);
        if (copyIntoPacket_) ::setsockopt(fd_, SOL_PACKET, PACKET_VNET_HDR, &on, sizeof on);
        ::setsockopt(fd_, SOL_PACKET, PACKET_QDISC_BYPASS, &on, sizeof on);
        // Exactly one slot per frame of the queue, a page each, so that every round finds each frame in
        // the slot it was written to.
        slots_ = queue.packetCount();
        tpacket_req request{};
        request.tp_block_size = kSlotBytes;
        request.tp_block_nr = static_cast<unsigned>(slots_);
        request.tp_frame_size = kSlotBytes;
        request.tp_frame_nr = static_cast<unsigned>(slots_);
        if (::setsockopt(fd_, SOL_PACKET, PACKET_TX_RING, &request, sizeof request) != 0) return;
        void* mapped = ::mmap(nullptr, slots_ * kSlotBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (mapped == MAP_FAILED) return;
        ring_ = static_cast<std::uint8_t*>(mapped);
        sockaddr_ll address{};
        address.sll_family = AF_PACKET;
        address.sll_ifindex = static_cast<int>(::if_nametoindex(link.c_str()));
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
        ok_ = true;
        for (std::size_t i = 0; i < slots_; ++i)
            Write(i, queue.packet(i));
    }
    ~BenchRing() {
        if (ring_ != nullptr) ::munmap(ring_, slots_ * kSlotBytes);
        if (fd_ >= 0) ::close(fd_);
    }
    BenchRing(const BenchRing&) = delete;
    BenchRing& operator=(const BenchRing&) = delete;

    bool ok() const { return ok_; }
    bool stuck() const { return stuck_; }

    // Copies every frame of the queue into the ring and sends them; the queue holds the frames the ring
    // was made for.
    void Send(const common::SendQueue& queue) {
        for (std::size_t i = 0; i < std::min(slots_, queue.packetCount()); ++i) {
            Write(i, queue.packet(i));
            Request(i);
        }
        Kick();
    }

    // Sends the frames the ring already holds.
    void Resend() {
        for (std::size_t i = 0; i < slots_; ++i)
            Request(i);
        Kick();
    }

  private:
    static constexpr std::size_t kSlotBytes = 4096;
    static constexpr std::size_t kDataOffset = TPACKET2_HDRLEN - sizeof(sockaddr_ll);
    static constexpr std::size_t kVirtioBytes = 10;

    tpacket2_hdr* Header(std::size_t slot) const {
        return reinterpret_cast<tpacket2_hdr*>(ring_ + slot * kSlotBytes);
    }

    void Write(std::size_t slot, std::span<const std::uint8_t> frame) {
        std::uint8_t* data = ring_ + slot * kSlotBytes + kDataOffset;
        std::size_t lead = 0;
        if (copyIntoPacket_) {
            std::uint8_t virtio[kVirtioBytes] = {};
            const auto linear = static_cast<std::uint16_t>(frame.size());
            std::memcpy(virtio + 2, &linear, sizeof linear);
            std::memcpy(data, virtio, kVirtioBytes);
            lead = kVirtioBytes;
        }
        std::memcpy(data + lead, frame.data(), frame.size());
        Header(slot)->tp_len = static_cast<std::uint32_t>(lead + frame.size());
    }

    // A slot the kernel never hands back (it may keep lent pages of a frame it dropped) stops the ring
    // after a second instead of the run.
    void Request(std::size_t slot) {
        if (stuck_) return;
        std::atomic_ref<std::uint32_t> status(Header(slot)->tp_status);
        for (int wait = 0; status.load(std::memory_order_acquire) != TP_STATUS_AVAILABLE; ++wait) {
            if (wait == 100) {
                stuck_ = true;
                return;
            }
            pollfd ready{fd_, POLLOUT, 0};
            ::poll(&ready, 1, 10);
        }
        status.store(TP_STATUS_SEND_REQUEST, std::memory_order_release);
    }

    void Kick() const { benchmark::DoNotOptimize(::send(fd_, nullptr, 0, 0)); }

    bool copyIntoPacket_;
    int fd_ = -1;
    std::uint8_t* ring_ = nullptr;
    std::size_t slots_ = 0;
    bool ok_ = false;
    bool stuck_ = false;
};

struct Method {
    Method(std::string name, std::function<void()> send, const BenchRing* ring = nullptr, bool sends = true)
        : name(std::move(name)), send(std::move(send)), ring(ring), sends(sends) {}
    std::string name;
    std::function<void()> send;
    const BenchRing* ring;   // the bench's own ring the method sends through, if any
    bool sends;              // whether the method hands the cycle to the link
    std::vector<double> ms;  // CPU time of each measured round
    long long sent = 0;      // packets the link sent during the method's measured rounds
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The link a method table sends on: the veth end with its peer up, or with its peer down, where the
// veth drops each frame as a network card's driver hands it to the card (no peer's receive on this
// process's CPU).
struct SendLink {
    Veth veth;
    std::string ns;
    std::string link;
    bool peerDown = false;
    const char* skipReason = nullptr;
};

SendLink MakeSendLink(bool peerDown) {
    SendLink out;
    out.veth = MakeVeth();
    out.skipReason = out.veth.skipReason;
    if (out.skipReason != nullptr) return out;
    out.ns = out.veth.namespaces->sender();
    out.link = out.veth.namespaces->senderLink();
    out.peerDown = peerDown;
    if (peerDown && kav::testing::RunQuietly("ip -n " + out.veth.namespaces->receiver() + " link set " +
                                             out.veth.namespaces->receiverLink() + " down") != 0)
        out.skipReason = "could not take the peer end down";
    return out;
}

// Every way of sending one cycle, measured round after round in turn, so that all see the same machine.
// BM_SendMethods/0 sends into the veth, /1 into the veth with its peer down.
void BM_SendMethods(benchmark::State& state) {
    const SendLink sendLink = MakeSendLink(state.range(0) == 1);
    if (sendLink.skipReason != nullptr) {
        state.SkipWithError(sendLink.skipReason);
        return;
    }
    const std::string& link = sendLink.link;
    const GigabitSendPlan plan = FullHdPlan();
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    QueueGigabitCycle(queue, plan, kMinPacket, false);
    const auto build = [&] {
        queue.Clear();
        QueueGigabitCycle(queue, plan, kMinPacket, false);
    };

    struct SocketCase {
        const char* name;
        common::PacketSocketOptions options;
    };
    const SocketCase socketCases[] = {
        {"sendmmsg 1 packet a call", {common::PacketTransmit::kBatches, false, 1}},
        {"sendmmsg 64", {common::PacketTransmit::kBatches, false, 64}},
        {"sendmmsg 256 (before)", {common::PacketTransmit::kBatches, false, 256}},
        {"sendmmsg 1024", {common::PacketTransmit::kBatches, false, 1024}},
        {"sendmmsg 1024, qdisc bypass", {common::PacketTransmit::kBatches, true, 1024}},
        {"tx ring, copied from the queue", {common::PacketTransmit::kRing, false, 1024}},
        {"tx ring, qdisc bypass, copied from queue", {common::PacketTransmit::kRing, true, 1024}},
    };
    common::RawAdapter adapter;
    PcapGigabitTransport transport(common::BoundPcap());
    std::vector<common::PacketSocket> sockets;
    std::unique_ptr<BenchRing> lentPages;
    std::unique_ptr<BenchRing> floor;
    kav::testing::InNamespace(sendLink.ns, [&] {
        adapter = common::OpenRawAdapter(common::BoundPcap(), link);
        transport.Open(link);
        for (const SocketCase& c : socketCases)
            sockets.push_back(common::PacketSocket::Open(link, c.options));
        lentPages = std::make_unique<BenchRing>(link, false, queue);
        floor = std::make_unique<BenchRing>(link, true, queue);
    });
    // With its peer down the sending end must have lost its carrier, or the rows would measure a link
    // that still takes the frames.
    if (sendLink.peerDown && !kav::testing::NamespacePair::WaitDown(sendLink.ns, link)) {
        state.SkipWithError("the sending end kept its carrier with its peer down");
        return;
    }
    const bool allOpen =
        adapter.isOpen() && transport.IsOpen() && lentPages->ok() && floor->ok() &&
        std::all_of(sockets.begin(), sockets.end(), [](const auto& s) { return s.isOpen(); });
    if (!allOpen || !sockets.back().hasRing()) {
        state.SkipWithError("could not open every sender on the link");
        return;
    }

    std::vector<Method> methods;
    methods.emplace_back("library write per packet (reference)", [&] {
        build();
        common::TransmitSendQueue(*adapter.api(), adapter.handle(), queue);
    });
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        methods.emplace_back(socketCases[i].name, [&, i] {
            build();
            sockets[i].Send(queue);
        });
    }
    methods.emplace_back(
        "tx ring, qdisc bypass, pages lent",
        [&] {
            build();
            lentPages->Send(queue);
        },
        lentPages.get());
    methods.emplace_back("tx ring, qdisc bypass, built in ring (now)",
                         [&] { SendCycle(transport, queue, plan); });
    methods.emplace_back("build only, no send", build, nullptr, false);
    methods.emplace_back(
        "kernel floor: prefilled ring, one call", [&] { floor->Resend(); }, floor.get());

    constexpr int kRounds = 15;
    for (auto _ : state) {
        for (int round = 0; round <= kRounds; ++round) {
            for (Method& method : methods) {
                // The link's counter is read outside the measured time.
                const long long before = SentPackets(sendLink.ns, link);
                const double start = bench::ClockSeconds(bench::BenchClock::kProcessCpu);
                method.send();
                const double ms = (bench::ClockSeconds(bench::BenchClock::kProcessCpu) - start) * 1e3;
                if (round == 0) continue;  // round 0 warms every path up
                method.ms.push_back(ms);
                method.sent += SentPackets(sendLink.ns, link) - before;
            }
        }
    }
    // The measured work happened: with the peer up every method that sends put each round's packets
    // on the link (the link's own few packets, neighbour discovery, may come between them); with it
    // down none reached it, and the production transport knew its link was down.
    const auto cycles = static_cast<long long>(kRounds) * static_cast<long long>(queue.packetCount());
    for (const Method& method : methods) {
        const bool stuck = method.ring != nullptr && method.ring->stuck();
        const long long expected = method.sends && !sendLink.peerDown && !stuck ? cycles : 0;
        if (method.sent < expected || method.sent > expected + 16) {
            std::fprintf(stderr, "%s: %lld packets on the link, expected %lld\n", method.name.c_str(),
                         method.sent, expected);
            state.SkipWithError("a method's packets did not reach the link as they should");
            return;
        }
    }
    if (sendLink.peerDown == transport.LinkUp()) {
        state.SkipWithError("the production transport did not see the link's state");
        return;
    }
    const double reference = Median(methods.front().ms);
    std::printf("\n%-44s %8s %8s %8s   (%s, %zu packets, CPU ms per frame, %d rounds)\n", "method", "min",
                "median", "ratio", state.range(0) == 1 ? "veth, peer down" : "veth", queue.packetCount(),
                kRounds);
    for (const Method& method : methods) {
        if (method.ring != nullptr && method.ring->stuck()) {
            std::printf("%-44s the kernel kept the ring's slots\n", method.name.c_str());
            continue;
        }
        const double median = Median(method.ms);
        std::printf("%-44s %8.3f %8.3f %8.3f\n", method.name.c_str(),
                    *std::min_element(method.ms.begin(), method.ms.end()), median, median / reference);
    }
    std::fflush(stdout);
    const Method& production = methods[methods.size() - 3];
    state.counters["now_median_ms"] = Median(production.ms);
    state.counters["ratio"] = Median(production.ms) / reference;
    state.counters["floor_median_ms"] = Median(methods.back().ms);
}
BENCHMARK(BM_SendMethods)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kav::output
