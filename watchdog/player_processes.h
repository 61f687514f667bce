#pragma once
// How the watchdog starts, finds and ends the player. The watchdog ends only processes it started or
// that connected to its pipe, and only while such a process still runs the player's executable under
// this user; a process is never ended because of its name alone.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace kav::watchdog {

class PlayerProcesses {
  public:
    virtual ~PlayerProcesses() = default;
    // Starts the player with the pipe name as its one argument, detached, inheriting no descriptors;
    // its process id, or 0 when it could not be started.
    virtual pid_t Start(const std::string& pipeName) = 0;
    // True when process `pid` runs the player's executable under this user.
    virtual bool IsPlayer(pid_t pid) = 0;
    // True when some process of this user runs the player's executable (asked only while the watchdog
    // knows no process of its own player).
    virtual bool AnyPlayerRunning() = 0;
    // Ends process `pid` when it is the player: asks it to end, and forces it when it has not ended
    // within the grace time. True when it is gone.
    virtual bool End(pid_t pid) = 0;
};

// The real processes of the player at `playerPath`, from /proc.
std::unique_ptr<PlayerProcesses> SystemPlayerProcesses(
    std::filesystem::path playerPath, std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

}  // namespace kav::watchdog
