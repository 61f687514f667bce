#include "player/output/gigabit/gigabit_transport.h"

namespace kav::output {

bool PcapGigabitTransport::Open(const std::string& adapterName) {
    adapter_.Close();  // a replaced handle is closed rather than leaked
    // The row packets go straight to the adapter's driver: no queueing discipline of the host shapes
    // or reorders a screen's frame, and each packet costs less. Kernels without the option queue them
    // as before.
    common::PacketSocketOptions options;
    options.bypassQdisc = true;
    adapter_ = common::OpenRawAdapter(api_, adapterName, options);
    return adapter_.isOpen();
}

void PcapGigabitTransport::Transmit(const common::SendQueue& queue) {
    adapter_.Transmit(queue);
}

bool PcapGigabitTransport::TransmitBuilt(std::size_t largestPacket,
                                         const std::function<void(common::PacketSink&)>& build) {
    return adapter_.TransmitBuilt(largestPacket, build).has_value();
}

}  // namespace kav::output
