#pragma once
// The simulated video processors behind a serial line: a pseudo-terminal whose slave side the link
// opens as its serial port. A thread of its own reads framed requests from the master side and writes
// the framed replies.
#include <string>

#include "sim/common/sim_pty_port.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::sim {

class SimQIVSerialEndpoint {
  public:
    // Opens the pseudo-terminal and starts answering; throws std::system_error when it cannot.
    explicit SimQIVSerialEndpoint(SimQIVSystem& system);

    // The device path of the slave side (/dev/pts/N).
    const std::string& DevicePath() const { return port_.DevicePath(); }
    // True from the moment a request is on its way (a frame begun counts, for up to a second) until its
    // reply has reached the link's side; not during a reply delay.
    bool Busy() const { return port_.Busy(); }

  private:
    SimPtyPort port_;  // its thread calls the system
};

}  // namespace kav::sim
