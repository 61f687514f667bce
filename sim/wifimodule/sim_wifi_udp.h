#pragma once
// The simulated WiFi module behind a UDP socket: every datagram that reaches its port (broadcasts
// included) is handed to the module, and its replies go back to the sender's address and port.
#include <cstdint>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/wifimodule/sim_wifi_module.h"

namespace kav::sim {

class SimWifiUdpEndpoint {
  public:
    // Binds address:port (empty address: every local address); throws std::system_error when the socket
    // cannot be made.
    SimWifiUdpEndpoint(SimWifiModule& module, const std::string& address, uint16_t port);
    ~SimWifiUdpEndpoint();
    SimWifiUdpEndpoint(const SimWifiUdpEndpoint&) = delete;
    SimWifiUdpEndpoint& operator=(const SimWifiUdpEndpoint&) = delete;

  private:
    void Run(std::stop_token stop);

    SimWifiModule& module_;
    link::UniqueFd socket_;  // read by the endpoint's thread only once it runs
    std::jthread thread_;
};

}  // namespace kav::sim
