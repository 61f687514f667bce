/*
 * Builds the lock file's path from the program folder's key and finds out whether the lock is held
 * by trying to take it without waiting. Only when that try is refused does the process id in the
 * file count.
 */
#include "common/watchdog/watchdog_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

#include "common/localsocket/user_runtime_folder.h"

namespace kav::common {

std::filesystem::path WatchdogLockFile(const std::filesystem::path& programFolder) {
    const std::filesystem::path folder = UserRuntimeFolder();
    if (folder.empty()) return {};
    return folder / ("vigilo-" + FolderKey(programFolder) + ".lock");
}

WatchdogLockState ReadWatchdogLock(const std::filesystem::path& lockFile) {
    WatchdogLockState state;
    if (lockFile.empty()) return state;
    // Without O_CREAT, looking never makes the file, and O_NOFOLLOW refuses a symbolic link in its
    // place.
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return state;
    // A shared lock is granted only while no watchdog holds its exclusive one; it is let go at once.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::close(fd);
        return state;
    }
    // errno is read before pread and close can change it. Other flock errors do not count as held.
    state.held = errno == EWOULDBLOCK;
    char text[32] = {};
    const ssize_t size = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    pid_t pid = 0;
    if (state.held && size > 0) {
        const auto [end, error] = std::from_chars(text, text + size, pid);
        // Parsing stops at the newline, so "4242\n" gives 4242. Text without a positive number
        // leaves holder 0 while held stays true.
        if (error == std::errc() && end != text && pid > 0) state.holder = pid;
    }
    return state;
}

}  // namespace kav::common
