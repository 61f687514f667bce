#pragma once
// A simulated device behind a UDP socket: every framed request that arrives (in one or more datagrams,
// broadcast or not) is answered to its sender, one datagram per reply.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/common/sim_frames.h"

namespace kav::sim {

// A UDP socket that may send broadcasts, bound to address:port (port 0 picks a free one; an empty
// address is every local address when `emptyIsAny`). Throws std::system_error named after `what`
// ("<what> socket", "<what> address", "<what> bind") when it cannot be made.
link::UniqueFd BindUdpSocket(const std::string& address, std::uint16_t port, const std::string& what,
                             bool emptyIsAny = false);

class SimUdpPort {
  public:
    // Binds address:port (port 0 picks a free one) and starts answering; throws std::system_error
    // when the socket cannot be made.
    SimUdpPort(SimFrameHandler handler, const std::string& address, std::uint16_t port);
    ~SimUdpPort();
    SimUdpPort(const SimUdpPort&) = delete;
    SimUdpPort& operator=(const SimUdpPort&) = delete;

    std::uint16_t Port() const { return port_; }
    // True while a request is waiting to be read or is being handled (not during a reply delay).
    bool Busy() const;

  private:
    void Run(std::stop_token stop);

    // Set before the thread starts, then read only.
    SimFrameHandler handler_;
    link::UniqueFd socket_;
    std::uint16_t port_ = 0;
    // Written by the thread, read by Busy() on any thread.
    std::atomic<bool> handling_ = false;
    std::jthread thread_;  // last: started after every other member is ready
};

}  // namespace kav::sim
