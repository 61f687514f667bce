/*
 * Takes an exclusive flock on a file and keeps the descriptor open for as long as the lock is
 * wanted, since closing it lets the lock go. AcquireWithin repeats Acquire while another holds the
 * lock. Holder opens the file separately and reads the process id Acquire wrote there, so it needs
 * no lock.
 */
#include "watchdog/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <thread>
#include <utility>

namespace kav::watchdog {

InstanceLock::InstanceLock(std::filesystem::path lockFile) : path_(std::move(lockFile)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Outcome InstanceLock::Acquire() {
    if (fd_ >= 0) return Outcome::Held;
    if (path_.empty()) return Outcome::Unavailable;
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Outcome::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
    }
    fd_ = fd;
    // Written once the lock is held, so that a refused start cannot erase the holder's id; a
    // failed write does not cost the lock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
    return Outcome::Held;
}

InstanceLock::Outcome InstanceLock::AcquireWithin(std::chrono::milliseconds patience) {
    constexpr std::chrono::milliseconds kRetry{50};
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Outcome outcome = Acquire();
        // The deadline is looked at after an attempt, so zero patience still tries once.
        if (outcome != Outcome::HeldByAnother || std::chrono::steady_clock::now() >= deadline) return outcome;
        std::this_thread::sleep_for(kRetry);
    }
}

pid_t InstanceLock::Holder() const {
    if (path_.empty()) return 0;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    char text[32] = {};
    const ssize_t size = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (size <= 0) return 0;
    pid_t pid = 0;
    // Parsing stops at the newline: "4711\n" gives 4711.
    const auto [end, error] = std::from_chars(text, text + size, pid);
    return error == std::errc() && end != text && pid > 0 ? pid : 0;
}

}  // namespace kav::watchdog
