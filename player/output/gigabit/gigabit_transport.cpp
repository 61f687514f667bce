#include "player/output/gigabit/gigabit_transport.h"

namespace kav::output {

bool PcapGigabitTransport::Open(const std::string& adapterName) {
    adapter_.Close();  // a replaced handle is closed rather than leaked
    adapter_ = common::OpenRawAdapter(api_, adapterName);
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
