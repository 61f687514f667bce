#pragma once
// One watchdog per player: the first start for a program folder (which one player of the user holds)
// takes an advisory lock (flock) on the folder's watchdog lock file and keeps it for as long as it
// runs, whether its server is on or off at the moment; a later start for the same folder finds the
// lock held and must not listen, since taking the pipe's name would cut the first watchdog off from
// its player. The player finds its watchdog by the same file. The kernel lets go of the lock
// when its process ends, however it ends, so a crashed watchdog leaves nothing that blocks the next.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace kav::watchdog {

// How long a start waits for the lock before it leaves the pipe to the watchdog that holds it.
inline constexpr std::chrono::milliseconds kInstancePatience{1500};

class InstanceLock {
  public:
    enum class Outcome {
        Held,           // this process is the watchdog of the pipe name
        HeldByAnother,  // another watchdog serves the pipe name
        Unavailable,    // no lock file can be had (no private socket folder, or it cannot be written)
    };

    // `lockFile` names the program folder the watchdog serves (common/watchdog/watchdog_lock.h);
    // empty when there is no private socket folder for it.
    explicit InstanceLock(std::filesystem::path lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting; when held, the file names this process.
    Outcome Acquire();
    // Takes the lock, trying again until `patience` has passed while another holds it: a watchdog that
    // the player has just ended, to start this one in its place, lets go within moments.
    Outcome AcquireWithin(std::chrono::milliseconds patience);
    // The process that holds the lock as its file names it; 0 when unknown.
    pid_t Holder() const;
    // Empty when there is no private socket folder.
    const std::filesystem::path& lockFile() const { return path_; }

  private:
    // The creating thread.
    std::filesystem::path path_;
    int fd_ = -1;  // holds the lock while open
};

}  // namespace kav::watchdog
