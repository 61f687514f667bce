#pragma once
// The simulated video processors on the LAN: every framed request that arrives on the UDP port (in
// one or more datagrams, broadcast or not) is answered to its sender, one datagram per reply.
#include <cstdint>
#include <string>

#include "sim/common/sim_udp_port.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::sim {

class SimQIVUdpEndpoint {
  public:
    // Binds address:port (port 0 picks a free one) and starts answering; throws std::system_error
    // when the socket cannot be made.
    SimQIVUdpEndpoint(SimQIVSystem& system, const std::string& address, std::uint16_t port);

    std::uint16_t Port() const { return port_.Port(); }
    bool Busy() const { return port_.Busy(); }

  private:
    SimUdpPort port_;  // its thread calls the system
};

}  // namespace kav::sim
