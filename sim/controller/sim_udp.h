#pragma once
// The simulated controllers behind a UDP socket: every framed request that arrives (in one or more
// datagrams) is answered to its sender.
#include <cstdint>
#include <string>

#include "sim/common/sim_udp_port.h"
#include "sim/controller/sim_controller.h"

namespace kav::sim {

class SimUdpEndpoint {
  public:
    // Binds address:port (port 0 picks a free one) and starts answering; throws std::system_error when
    // the socket cannot be made.
    SimUdpEndpoint(SimController& controller, const std::string& address, uint16_t port);

    uint16_t Port() const { return port_.Port(); }

    // True while a request is waiting to be read or is being handled (not during a reply delay).
    bool Busy() const { return port_.Busy(); }

  private:
    SimUdpPort port_;  // its thread calls the controller
};

}  // namespace kav::sim
