#pragma once
// The simulated controllers behind a UDP socket: every framed request that arrives (in one or more
// datagrams) is answered to its sender.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/controller/sim_controller.h"

namespace kav::sim {

class SimUdpEndpoint {
  public:
    // Binds address:port (port 0 picks a free one) and starts answering; throws std::system_error when
    // the socket cannot be made.
    SimUdpEndpoint(SimController& controller, const std::string& address, uint16_t port);
    ~SimUdpEndpoint();
    SimUdpEndpoint(const SimUdpEndpoint&) = delete;
    SimUdpEndpoint& operator=(const SimUdpEndpoint&) = delete;

    uint16_t Port() const { return port_; }

    // True while a request is waiting to be read or is being handled (not during a reply delay).
    bool Busy() const;

  private:
    void Run(std::stop_token stop);
    std::atomic<bool> handling_ = false;

    SimController& controller_;
    link::UniqueFd socket_;
    uint16_t port_ = 0;
    std::jthread thread_;
};

}  // namespace kav::sim
