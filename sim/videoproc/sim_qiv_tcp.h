#pragma once
// The simulated video processors behind a TCP port: the fixed-IP LAN link and the WiFi link connect
// to it and send framed requests on the stream; each reply goes back on the same connection. One
// connection is served at a time; a new one replaces the old.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::sim {

class SimQIVTcpEndpoint {
  public:
    // Listens on address:port (port 0 picks a free one); throws std::system_error when it cannot.
    SimQIVTcpEndpoint(SimQIVSystem& system, const std::string& address, std::uint16_t port);
    ~SimQIVTcpEndpoint();
    SimQIVTcpEndpoint(const SimQIVTcpEndpoint&) = delete;
    SimQIVTcpEndpoint& operator=(const SimQIVTcpEndpoint&) = delete;

    std::uint16_t Port() const { return port_; }
    bool Busy() const { return handling_; }

  private:
    void Run(std::stop_token stop);

    SimQIVSystem& system_;
    link::UniqueFd listener_;
    std::uint16_t port_ = 0;
    std::atomic<bool> handling_ = false;
    std::jthread thread_;
};

}  // namespace kav::sim
