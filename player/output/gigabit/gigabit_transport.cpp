#include "player/output/gigabit/gigabit_transport.h"

namespace kav::output {

namespace {

// The row packets go straight to the adapter's driver: no queueing discipline of the host shapes or
// reorders a screen's frame, and each packet costs less. Kernels without the option queue them as
// before.
common::PacketSocketOptions SocketOptions() {
    common::PacketSocketOptions options;
    options.bypassQdisc = true;
    return options;
}

}  // namespace

bool PcapGigabitTransport::Open(const std::string& adapterName) {
    adapter_.Close();  // a replaced handle is closed rather than leaked
    adapter_ = common::OpenRawAdapter(api_, adapterName, SocketOptions());
    adapterName_ = adapter_.isOpen() ? adapterName : std::string();
    return adapter_.isOpen();
}

std::unique_ptr<common::CycleRing> PcapGigabitTransport::OpenCycleRing(
    std::vector<std::size_t> frameLengths, const common::CycleRing::Initial& initial) {
    if (!adapter_.isOpen() || !adapter_.hasBatchSocket()) return nullptr;
    return common::CycleRing::Open(adapterName_, std::move(frameLengths), initial, SocketOptions());
}

std::size_t PcapGigabitTransport::Transmit(const common::SendQueue& queue) {
    return adapter_.Transmit(queue);
}

std::optional<std::size_t> PcapGigabitTransport::TransmitBuilt(
    std::size_t largestPacket, const std::function<void(common::PacketSink&)>& build) {
    return adapter_.TransmitBuilt(largestPacket, build);
}

}  // namespace kav::output
