#include "player/foundation/displays/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "testing/temp_program_folder.h"

extern char** environ;

namespace kav::foundation {
namespace {

// Tool names unique to this test process, so that tests running side by side never see (or end)
// each other's sleepers.
std::string Unique(const std::string& name) {
    return std::to_string(getpid()) + "_" + name;
}

// A running copy of `sleep` under another file name, ended and reaped when the object goes.
class NamedSleeper {
  public:
    NamedSleeper(const kav::testing::TempDir& dir, const std::string& name) {
        path_ = dir / name;
        std::filesystem::copy_file("/bin/sleep", path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        std::string arg = "30";
        char* argv[] = {path_.string().data(), arg.data(), nullptr};
        std::string p = path_.string();
        argv[0] = p.data();
        EXPECT_EQ(posix_spawn(&pid_, p.c_str(), nullptr, nullptr, argv, environ), 0);
        // Wait until the child's command line shows the new program.
        for (int i = 0; i < 200 && FindProcessIdByName(name) != pid_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~NamedSleeper() {
        if (!reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // Reaps the child if it ended; returns the signal that ended it, or 0 while it runs.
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
    bool Running() {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }

  private:
    std::filesystem::path path_;
    pid_t pid_ = 0;
    bool reaped_ = false;
};

TEST(Processes, FindByNameOrFullPathIgnoringCase) {
    kav::testing::TempDir dir;
    NamedSleeper tool(dir, Unique("BrightAdjustTool.exe"));
    EXPECT_EQ(FindProcessIdByName(Unique("brightadjusttool.EXE")), tool.pid());
    EXPECT_EQ(FindProcessIdByName((dir / Unique("BrightAdjustTool.exe")).string()), tool.pid());
    EXPECT_EQ(FindProcessIdByName("NoSuchTool.exe"), 0);
}

TEST(Processes, KillByNameUsesTheFileNamePartOnly) {
    kav::testing::TempDir dir;
    NamedSleeper tool(dir, Unique("MarsServerProvider.exe"));
    NamedSleeper other(dir, Unique("MarsServerProviderHelper.exe"));
    EXPECT_FALSE(KillProcessByName("C:\\Program Files\\Nothing.exe"));
    EXPECT_TRUE(KillProcessByName("C:\\Program Files\\Mars\\" + Unique("MarsServerProvider.exe")));
    EXPECT_EQ(tool.EndedBySignal(), SIGTERM);
    EXPECT_TRUE(other.Running());
}

TEST(Processes, ConflictingToolWithoutVisibleWindowKeepsRunning) {
    kav::testing::TempDir dir;
    NamedSleeper hidden(dir, Unique("NovaSoftwareDog.exe"));
    NamedSleeper shown(dir, Unique("BrightAdjustTool.exe"));
    std::vector<pid_t> asked;
    std::vector<std::string> names;
    for (const auto& name : kDefaultConflictingProcesses) names.push_back(Unique(name));
    EndConflictingProcesses(names, [&](pid_t pid) {
        asked.push_back(pid);
        return pid == shown.pid();
    });
    EXPECT_EQ(shown.EndedBySignal(), SIGTERM);
    EXPECT_TRUE(hidden.Running());
    EXPECT_EQ(asked, (std::vector<pid_t>{hidden.pid(), shown.pid()})) << "names are checked in list order";
}

}  // namespace
}  // namespace kav::foundation
