/*
 * Opens processes as pidfds, signals and waits through them, and checks through /proc which
 * program a process runs. The ending functions open the handle first, then check the program, then
 * signal, so an id reused in between cannot redirect the signal.
 */
#include "common/watchdog/process_handle.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace kav::common {

// Ids of zero or below never reach the kernel and leave the handle invalid, as a failed open does.
ProcessHandle::ProcessHandle(pid_t pid)
    : fd_(pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1) {}

ProcessHandle::~ProcessHandle() {
    if (fd_ >= 0) ::close(fd_);
}

bool ProcessHandle::Signal(int signal) const {
    return ::syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0) == 0;
}

bool ProcessHandle::WaitEnded(std::chrono::milliseconds timeout) const {
    pollfd p{fd_, POLLIN, 0};
    // A pidfd becomes readable when its process ends, so a time-out of 0 merely asks whether it
    // has ended.
    return ::poll(&p, 1, static_cast<int>(timeout.count())) > 0;
}

namespace {

// The program file of process `pid` when it belongs to this user; empty otherwise.
std::filesystem::path OwnProgramOf(pid_t pid) {
    if (pid <= 0) return {};
    const std::filesystem::path dir = "/proc/" + std::to_string(pid);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || st.st_uid != ::getuid()) return {};
    std::error_code ec;
    auto exe = std::filesystem::read_symlink(dir / "exe", ec);
    return ec ? std::filesystem::path() : exe;
}

}  // namespace

bool RunsOwnProgram(pid_t pid, const std::filesystem::path& program) {
    const std::filesystem::path exe = OwnProgramOf(pid);
    if (exe.empty()) return false;
    std::error_code canonical;
    const auto file = std::filesystem::canonical(program, canonical);
    // The exe link is already resolved; `program` is compared as given only when it cannot be
    // resolved itself.
    return exe == (canonical ? program : file);
}

bool RunsOwnProgramNamed(pid_t pid, std::string_view fileName) {
    const std::filesystem::path exe = OwnProgramOf(pid);
    return !exe.empty() && exe.filename() == fileName;
}

bool TerminateOwnProgramNamed(pid_t pid, std::string_view fileName) {
    const ProcessHandle process(pid);
    return process.valid() && RunsOwnProgramNamed(pid, fileName) && process.Signal(SIGTERM);
}

bool EndOwnProcess(pid_t pid, const std::filesystem::path& program, std::chrono::milliseconds grace) {
    const ProcessHandle process(pid);
    if (!process.valid()) return true;  // already gone
    // Checked after the descriptor is open, so the check and the signals concern one process.
    if (!RunsOwnProgram(pid, program)) return false;
    // A failed signal may mean the process ended after the check, which counts as success.
    if (!process.Signal(SIGTERM)) return process.WaitEnded(std::chrono::milliseconds(0));
    if (process.WaitEnded(grace)) return true;
    process.Signal(SIGKILL);
    // The grace applies again after SIGKILL, so the whole call can take about twice `grace`.
    return process.WaitEnded(grace);
}

}  // namespace kav::common
