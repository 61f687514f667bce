/*
 * Carries datagrams between a UDP socket and a SimWifiModule on one background thread. The
 * constructor binds the socket before it starts the thread, and the destructor joins the thread
 * before the socket is closed. The module is held by reference and must outlive the endpoint.
 */
#include "sim/wifimodule/sim_wifi_udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "sim/common/sim_udp_port.h"

namespace kav::sim {

SimWifiUdpEndpoint::SimWifiUdpEndpoint(SimWifiModule& module, const std::string& address, uint16_t port)
    : module_(module) {
    socket_ = BindUdpSocket(address, port, "simulated WiFi module", true);
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

SimWifiUdpEndpoint::~SimWifiUdpEndpoint() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void SimWifiUdpEndpoint::Run(std::stop_token stop) {
    // Larger than the biggest UDP payload, so no datagram is cut short.
    std::vector<uint8_t> buffer(65536);
    while (!stop.stop_requested()) {
        pollfd p{socket_.get(), POLLIN, 0};
        // The 20 ms limit lets the loop notice a stop request when nothing arrives.
        if (::poll(&p, 1, 20) <= 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(socket_.get(), buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        // Zero is not an error: an empty datagram goes to the module as well.
        if (n < 0) continue;
        for (const auto& reply :
             module_.Handle(std::span<const uint8_t>(buffer.data(), static_cast<std::size_t>(n))))
            ::sendto(socket_.get(), reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&from),
                     length);
    }
}

}  // namespace kav::sim
