#pragma once
// Which watchdog serves a program folder. A watchdog holds an advisory lock (flock) on a file in its
// user's private socket folder, named after the program folder it serves, for as long as it runs,
// with its process id written in it. The player finds its own watchdog by that file (never by a
// program name, which the watchdogs of other players share) and ends only that one.
#include <sys/types.h>

#include <filesystem>

namespace kav::common {

// "vigilo-<folder key>.lock" in the private socket folder; empty when there is no private folder.
std::filesystem::path WatchdogLockFile(const std::filesystem::path& programFolder);

struct WatchdogLockState {
    bool held = false;
    pid_t holder = 0;  // as the file names it; 0 when not held or not (yet) written
};

// Whether a process holds the lock of `lockFile` now, and which.
WatchdogLockState ReadWatchdogLock(const std::filesystem::path& lockFile);

}  // namespace kav::common
