#include "player/foundation/gigabit/gigabit_transport.h"

namespace kav::foundation {

bool PcapGigabitTransport::Open(const std::string& adapterName) {
    adapter_.Close();  // a replaced handle is closed rather than leaked
    adapter_ = common::OpenRawAdapter(api_, adapterName);
    return adapter_.isOpen();
}

void PcapGigabitTransport::Transmit(const common::SendQueue& queue) {
    common::TransmitSendQueue(api_, adapter_.handle(), queue);
}

}  // namespace kav::foundation
