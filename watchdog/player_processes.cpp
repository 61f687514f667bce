#include "watchdog/player_processes.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

#include "common/watchdog/detached_start.h"
#include "platform/win/process_list.h"

namespace kav::watchdog {
namespace {

std::filesystem::path CanonicalOrSame(const std::filesystem::path& path) {
    std::error_code ec;
    auto canonical = std::filesystem::canonical(path, ec);
    return ec ? path : canonical;
}

// An open process descriptor: signals sent through it reach that process even after its id is reused.
class PidFd {
  public:
    explicit PidFd(pid_t pid) : fd_(pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1) {}
    ~PidFd() {
        if (fd_ >= 0) close(fd_);
    }
    PidFd(const PidFd&) = delete;
    PidFd& operator=(const PidFd&) = delete;

    bool valid() const { return fd_ >= 0; }
    bool Signal(int signal) const { return syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0) == 0; }
    // True when the process has ended within `timeout`.
    bool WaitEnded(std::chrono::milliseconds timeout) const {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, static_cast<int>(timeout.count())) > 0;
    }

  private:
    int fd_;  // owned; -1 when the process could not be opened
};

class SystemProcesses final : public PlayerProcesses {
  public:
    SystemProcesses(std::filesystem::path playerPath, std::chrono::milliseconds grace)
        : playerPath_(std::move(playerPath)), grace_(grace) {}

    pid_t Start(const std::string& pipeName) override {
        return kav::common::StartDetachedProcess(playerPath_, {pipeName});
    }

    bool IsPlayer(pid_t pid) override {
        if (pid <= 0) return false;
        const std::filesystem::path dir = "/proc/" + std::to_string(pid);
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || st.st_uid != getuid()) return false;
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink(dir / "exe", ec);
        return !ec && exe == PlayerFile();
    }

    bool AnyPlayerRunning() override {
        const auto player = PlayerFile();
        const uid_t me = getuid();
        for (const auto& process : kav::win::ListProcesses()) {
            if (process.uid == me && process.exePath == player) return true;
        }
        return false;
    }

    bool End(pid_t pid) override {
        const PidFd process(pid);
        if (!process.valid()) return true;  // already gone
        // Checked after the descriptor is open, so the check and the signals concern one process.
        if (!IsPlayer(pid)) return false;
        if (!process.Signal(SIGTERM)) return process.WaitEnded(std::chrono::milliseconds(0));
        if (process.WaitEnded(grace_)) return true;
        process.Signal(SIGKILL);
        return process.WaitEnded(grace_);
    }

  private:
    // The executable as the kernel names it for running processes.
    std::filesystem::path PlayerFile() const { return CanonicalOrSame(playerPath_); }

    // Set at construction, read only.
    std::filesystem::path playerPath_;
    std::chrono::milliseconds grace_;
};

}  // namespace

std::unique_ptr<PlayerProcesses> SystemPlayerProcesses(std::filesystem::path playerPath,
                                                       std::chrono::milliseconds grace) {
    return std::make_unique<SystemProcesses>(std::move(playerPath), grace);
}

}  // namespace kav::watchdog
