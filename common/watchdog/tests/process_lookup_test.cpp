#include "common/watchdog/process_lookup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "testing/temp_program_folder.h"

extern char** environ;

namespace kav::common {
namespace {

// A running copy of `sleep` under a file name unique to this test process, killed and reaped at the end.
class NamedSleeper {
  public:
    NamedSleeper(const kav::testing::TempDir& dir, const std::string& name) : path_(dir / name) {
        std::filesystem::copy_file("/bin/sleep", path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        std::string program = path_.string();
        std::string seconds = "30";
        char* argv[] = {program.data(), seconds.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ), 0);
        // The new program's name shows in /proc only after the exec.
        for (int i = 0; i < 400 && FindProcessIdByExe(name) != pid_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~NamedSleeper() {
        if (!reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& path() const { return path_; }
    // The signal that ended the child (reaping it), or 0 while it still runs.
    int EndedBySignal() {
        int status = 0;
        for (int i = 0; i < 400; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }

  private:
    std::filesystem::path path_;
    pid_t pid_ = 0;
    bool reaped_ = false;
};

std::string Unique(const std::string& name) {
    return std::to_string(getpid()) + "_" + name;
}

TEST(ProcessLookup, FoundByNameOrFullPathWithoutRegardToCase) {
    kav::testing::TempDir dir;
    NamedSleeper watchdog(dir, Unique("WatchTool"));
    EXPECT_EQ(FindProcessIdByExe(Unique("watchtool")), watchdog.pid());
    EXPECT_EQ(FindProcessIdByExe(Unique("WATCHTOOL")), watchdog.pid());
    EXPECT_EQ(FindProcessIdByExe(watchdog.path().string()), watchdog.pid());
    EXPECT_TRUE(IsProcessRunning(watchdog.path().string()));
    EXPECT_EQ(FindProcessIdByExe(Unique("OtherTool")), 0);
    EXPECT_FALSE(IsProcessRunning((dir / Unique("OtherTool")).string()));
    EXPECT_EQ(FindProcessWindow(0), 0u);
}

TEST(ProcessLookup, KillUsesTheFileNamePartWithoutRegardToCase) {
    kav::testing::TempDir dir;
    NamedSleeper target(dir, Unique("WatchTool"));
    NamedSleeper bystander(dir, Unique("WatchToolX"));
    EXPECT_FALSE(KillProcessByExeName("C:\\nowhere\\" + Unique("NoSuchTool")));
    EXPECT_TRUE(KillProcessByExeName("C:\\other folder\\" + Unique("WATCHTOOL")));
    EXPECT_EQ(target.EndedBySignal(), SIGTERM);
    EXPECT_EQ(FindProcessIdByExe(Unique("WatchToolX")), bystander.pid())
        << "a longer name is another program";
    EXPECT_FALSE(KillProcessByExeName(""));
}

}  // namespace
}  // namespace kav::common
