#include "player/foundation/gigabit/gigabit_transport.h"

namespace kav::foundation {

bool PcapGigabitTransport::Open(const std::string& adapterName) {
    adapter_.Close();  // a replaced handle is closed rather than leaked
    adapter_ = common::OpenRawAdapter(api_, adapterName);
    return adapter_.isOpen();
}

void PcapGigabitTransport::Transmit(const common::SendQueue& queue) {
    adapter_.Transmit(queue);
}

}  // namespace kav::foundation
