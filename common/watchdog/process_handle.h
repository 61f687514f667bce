#pragma once
// An open process descriptor (pidfd): signals sent through it reach that process even after its id has
// been given to another, so a check of what the process runs and the signals that follow concern one
// process.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string_view>

namespace kav::common {

class ProcessHandle {
  public:
    explicit ProcessHandle(pid_t pid);
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    // False when the process could not be opened (it has gone, or never was).
    bool valid() const { return fd_ >= 0; }
    bool Signal(int signal) const;
    // True when the process has ended within `timeout`.
    bool WaitEnded(std::chrono::milliseconds timeout) const;

  private:
    int fd_;  // owned; -1 when the process could not be opened
};

// True when process `pid` belongs to this user and runs the program file `program` (compared as the
// kernel names running programs, links resolved).
bool RunsOwnProgram(pid_t pid, const std::filesystem::path& program);

// True when process `pid` belongs to this user and its program file is named `fileName`.
bool RunsOwnProgramNamed(pid_t pid, std::string_view fileName);

// Asks process `pid` to end (SIGTERM) when it belongs to this user and its program file is named
// `fileName`; does not wait. True when the signal went.
bool TerminateOwnProgramNamed(pid_t pid, std::string_view fileName);

// Ends process `pid` when it runs `program` under this user: SIGTERM, then SIGKILL when it has not
// ended within `grace`. True when it is gone (also when it had gone already); false when it is not
// such a process or would not end.
bool EndOwnProcess(pid_t pid, const std::filesystem::path& program, std::chrono::milliseconds grace);

}  // namespace kav::common
