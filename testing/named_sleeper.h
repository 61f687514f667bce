#pragma once
// A running copy of `sleep` under another file name, for tests that find or end processes by name.
// It is ended and reaped when the object goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

extern char** environ;

namespace kav::testing {

// A program name unique to this test process, so that tests running side by side never see (or end)
// each other's sleepers.
inline std::string UniqueProgramName(const std::string& name) {
    return std::to_string(getpid()) + "_" + name;
}

class NamedSleeper {
  public:
    NamedSleeper(const TempDir& dir, const std::string& name) : path_(dir / name) {
        std::filesystem::copy_file("/bin/sleep", path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        std::string program = path_.string();
        std::string seconds = "30";
        char* argv[] = {program.data(), seconds.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ), 0);
        // The new program shows in /proc (its executable and its command line) only once the child
        // has run its exec; a loaded machine may take seconds.
        const std::filesystem::path proc = "/proc/" + std::to_string(pid_);
        WaitUntil(
            [&] {
                std::error_code error;
                return std::filesystem::read_symlink(proc / "exe", error) == path_ && CommandLineIsPath(proc);
            },
            kWaitLimit, std::chrono::milliseconds(5));
    }
    ~NamedSleeper() {
        if (!reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    NamedSleeper(const NamedSleeper&) = delete;
    NamedSleeper& operator=(const NamedSleeper&) = delete;

    pid_t pid() const { return pid_; }
    const std::filesystem::path& path() const { return path_; }
    // Waits for the child to end and reaps it; returns the signal that ended it (-1 for a normal end),
    // or 0 when it still runs at the deadline.
    int EndedBySignal() {
        int status = 0;
        if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, kWaitLimit,
                       std::chrono::milliseconds(5))) {
            return 0;
        }
        reaped_ = true;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    bool Running() {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }

  private:
    bool CommandLineIsPath(const std::filesystem::path& proc) const {
        std::ifstream in(proc / "cmdline", std::ios::binary);
        std::string argv0;
        std::getline(in, argv0, '\0');
        return argv0 == path_.string();
    }

    std::filesystem::path path_;
    pid_t pid_ = 0;
    bool reaped_ = false;
};

}  // namespace kav::testing
