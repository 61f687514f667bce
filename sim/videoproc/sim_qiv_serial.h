#pragma once
// The simulated video processors behind a serial line: a pseudo-terminal whose slave side the link
// opens as its serial port. A thread of its own reads framed requests from the master side and writes
// the framed replies.
#include <atomic>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::sim {

class SimQIVSerialEndpoint {
  public:
    // Opens the pseudo-terminal and starts answering; throws std::system_error when it cannot.
    explicit SimQIVSerialEndpoint(SimQIVSystem& system);
    ~SimQIVSerialEndpoint();
    SimQIVSerialEndpoint(const SimQIVSerialEndpoint&) = delete;
    SimQIVSerialEndpoint& operator=(const SimQIVSerialEndpoint&) = delete;

    // The device path of the slave side (/dev/pts/N).
    const std::string& DevicePath() const { return slavePath_; }
    // True while a request is waiting to be read or is being handled (not during a reply delay).
    bool Busy() const;

  private:
    void Run(std::stop_token stop);

    SimQIVSystem& system_;
    link::UniqueFd master_;
    link::UniqueFd holder_;  // keeps the slave side configured and open between link sessions
    std::string slavePath_;
    std::atomic<bool> handling_ = false;
    std::jthread thread_;  // last: started after every other member is ready
};

}  // namespace kav::sim
