// CPU time to cut one 1920 × 1080 frame into gigabit row packets, and, when run as root with the ip
// tool, to send it into a veth between two namespaces made for the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "bench/reference_ratio.h"
#include "common/pcap/pcap_api.h"
#include "common/pcap/raw_adapter.h"
#include "player/foundation/gigabit/gigabit_send_plan.h"
#include "player/foundation/gigabit/gigabit_transport.h"
#include "testing/veth_namespaces.h"

namespace kav::foundation {
namespace {

GigabitSendPlan FullHdPlan() {
    const std::vector<GigabitScreenSize> screens = {{1920, 1080}};
    GigabitSendPlan plan = BuildGigabitSendPlan(screens, 1500, 64);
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
        QueueGigabitCycle(queue, plan, 64, false);
        benchmark::DoNotOptimize(queue.packet(queue.packetCount() - 1).data());
    }
    state.counters["packets"] = static_cast<double>(queue.packetCount());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * plan.totalQueueBytes);
}
BENCHMARK(BM_BuildFullHdCycle)->Unit(benchmark::kMillisecond);

void BM_SendFullHdCycleIntoVeth(benchmark::State& state) {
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
    PcapGigabitTransport transport(common::BoundPcap());
    bool opened = false;
    kav::testing::InNamespace(namespaces.sender(), [&] { opened = transport.Open(namespaces.senderLink()); });
    if (!opened) {
        state.SkipWithError("could not open the veth end");
        return;
    }
    const GigabitSendPlan plan = FullHdPlan();
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    for (auto _ : state) {
        queue.Clear();
        QueueGigabitCycle(queue, plan, 64, false);
        transport.Transmit(queue);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * plan.totalQueueBytes);
}
BENCHMARK(BM_SendFullHdCycleIntoVeth)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The batched write against one library write per packet, on the same adapter in the same iteration.
void BM_BatchedAgainstPerPacketSend(benchmark::State& state) {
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
    common::RawAdapter adapter;
    kav::testing::InNamespace(namespaces.sender(), [&] {
        adapter = common::OpenRawAdapter(common::BoundPcap(), namespaces.senderLink());
    });
    if (!adapter.hasBatchSocket()) {
        state.SkipWithError("could not open the veth end with a batch socket");
        return;
    }
    const GigabitSendPlan plan = FullHdPlan();
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    QueueGigabitCycle(queue, plan, 64, false);
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kProcessCpu,
        [&] { benchmark::DoNotOptimize(common::TransmitSendQueue(*adapter.api(), adapter.handle(), queue)); },
        [&] { benchmark::DoNotOptimize(adapter.Transmit(queue)); });
    state.counters["packets"] = static_cast<double>(queue.packetCount());
}
BENCHMARK(BM_BatchedAgainstPerPacketSend)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace kav::foundation
