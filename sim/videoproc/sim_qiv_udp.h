#pragma once
// The simulated video processors on the LAN: every framed request that arrives on the UDP port (in
// one or more datagrams, broadcast or not) is answered to its sender, one datagram per reply.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::sim {

class SimQIVUdpEndpoint {
  public:
    // Binds address:port (port 0 picks a free one) and starts answering; throws std::system_error
    // when the socket cannot be made.
    SimQIVUdpEndpoint(SimQIVSystem& system, const std::string& address, std::uint16_t port);
    ~SimQIVUdpEndpoint();
    SimQIVUdpEndpoint(const SimQIVUdpEndpoint&) = delete;
    SimQIVUdpEndpoint& operator=(const SimQIVUdpEndpoint&) = delete;

    std::uint16_t Port() const { return port_; }
    bool Busy() const;

  private:
    void Run(std::stop_token stop);

    SimQIVSystem& system_;
    link::UniqueFd socket_;
    std::uint16_t port_ = 0;
    std::atomic<bool> handling_ = false;
    std::jthread thread_;
};

}  // namespace kav::sim
