#pragma once
// A simulated device behind a serial line: a pseudo-terminal whose slave side the link opens as its
// serial port. A thread of its own reads framed requests from the master side and writes the framed
// replies.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/common/sim_frames.h"

namespace kav::sim {

class SimPtyPort {
  public:
    // Opens the pseudo-terminal and starts answering; throws std::system_error when it cannot.
    explicit SimPtyPort(SimFrameHandler handler);
    ~SimPtyPort();
    SimPtyPort(const SimPtyPort&) = delete;
    SimPtyPort& operator=(const SimPtyPort&) = delete;

    // The device path of the slave side (/dev/pts/N).
    const std::string& DevicePath() const { return slavePath_; }
    // True from the moment a request is on its way (a frame begun counts, for up to a second) until its
    // reply has reached the link's side; not during a reply delay.
    bool Busy() const;

  private:
    void Run(std::stop_token stop);

    // Set before the thread starts, then read only.
    SimFrameHandler handler_;
    link::UniqueFd master_;
    link::UniqueFd holder_;  // keeps the slave side configured and open between link sessions
    std::string slavePath_;
    // Written by the thread, read by Busy() on any thread.
    std::atomic<bool> handling_ = false;
    std::jthread thread_;  // last: started after every other member is ready
};

// Makes a serial-port tree the link lists its ports from: <root>/sys/<name>/device and
// <root>/dev/<name> pointing at `devicePath`. Returns <root>/dev/<name>. The link's port listing is
// then given <root>/sys and <root>/dev.
std::filesystem::path MakeSerialDeviceTree(const std::filesystem::path& root, const std::string& name,
                                           const std::string& devicePath);

}  // namespace kav::sim
