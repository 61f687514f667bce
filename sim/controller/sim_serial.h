#pragma once
// The simulated controllers behind a serial line: a pseudo-terminal whose slave side the link opens as
// its serial port. A thread of its own reads framed requests from the master side and writes the
// framed replies.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "sim/controller/sim_controller.h"

namespace kav::sim {

class SimSerialEndpoint {
  public:
    // Opens the pseudo-terminal and starts answering; throws std::system_error when it cannot.
    explicit SimSerialEndpoint(SimController& controller);
    ~SimSerialEndpoint();
    SimSerialEndpoint(const SimSerialEndpoint&) = delete;
    SimSerialEndpoint& operator=(const SimSerialEndpoint&) = delete;

    // The device path of the slave side (/dev/pts/N).
    const std::string& DevicePath() const { return slavePath_; }

    // True while a request is waiting to be read or is being handled (not during a reply delay).
    bool Busy() const;

  private:
    void Run(std::stop_token stop);
    std::atomic<bool> handling_ = false;

    SimController& controller_;
    link::UniqueFd master_;
    link::UniqueFd holder_;  // keeps the slave side configured and open between link sessions
    std::string slavePath_;
    std::jthread thread_;
};

// Makes a serial-port tree the link lists its ports from: <root>/sys/<name>/device and
// <root>/dev/<name> pointing at `devicePath`. Returns <root>/dev/<name>. The link's port listing is
// then given <root>/sys and <root>/dev.
std::filesystem::path MakeSerialDeviceTree(const std::filesystem::path& root, const std::string& name,
                                           const std::string& devicePath);

}  // namespace kav::sim
