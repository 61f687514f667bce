/*
 * Tests StartDetachedProcess with real shell and sleep processes, looking at them through /proc
 * and through files they write. The tests cover the parent, session, descriptors, signal mask,
 * environment and the result for programs that cannot run. Since a started program runs on its
 * own, each test waits for a sign of progress before it checks, and long sleepers are killed at
 * the end.
 */
#include "common/watchdog/detached_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::common {
namespace {

// The parent id of a process, from /proc/<pid>/stat; 0 when it cannot be read.
pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The program name stands in parentheses and may itself hold spaces or ')', so the fields are
    // counted from the last one: in "12 (a) b) S 1" the rest read is "S 1".
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

TEST(DetachedStart, RunsWithItsArgumentsOutsideOurProcessTreeAndWithoutOurDescriptors) {
    kav::testing::TempDir dir;
    // F_DUPFD gives the lowest free descriptor from 77 up, without close-on-exec; so high a number
    // is unlikely to be one the shell or ls opens itself.
    const int leaked = fcntl(open("/dev/null", O_RDONLY), F_DUPFD, 77);  // inheritable on purpose
    ASSERT_GE(leaked, 77);
    const auto out = dir / "fds.txt";
    const auto done = dir / "done";
    // The marker is made after the listing, so once it exists the listing is complete; exec keeps
    // the same pid alive for the parent and session checks.
    const std::string script =
        "ls /proc/$$/fd > '" + out.string() + "'; touch '" + done.string() + "'; exec sleep 30";
    const pid_t pid = StartDetachedProcess("/bin/sh", {"-c", script});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return std::filesystem::exists(done); }));
    EXPECT_NE(ParentOf(pid), getpid());
    EXPECT_NE(getsid(pid), getsid(0)) << "a session of its own";

    std::ifstream listing(out);
    std::vector<int> fds;
    for (int fd; listing >> fd;)
        fds.push_back(fd);
    // An empty listing would let the next check pass without proving anything.
    EXPECT_FALSE(fds.empty());
    EXPECT_EQ(std::count(fds.begin(), fds.end(), leaked), 0);
    kill(pid, SIGKILL);
    close(leaked);
}

// A program started by one that blocks its termination signals (the player reads them from a
// descriptor) still ends on an ordinary kill: it starts with no signal blocked.
TEST(DetachedStart, StartsWithNoSignalBlocked) {
    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigaddset(&termination, SIGINT);
    sigset_t before;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &termination, &before), 0);
    const pid_t pid = StartDetachedProcess("/bin/sleep", {"30"});
    // Restored before the assertion, so a failed start does not leave the signals blocked for
    // later tests.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_GT(pid, 0);
    // The mask as the kernel reports it, once the program runs.
    std::string blocked;
    // Until exec the child still shows the test program's name, so the mask counts only once the
    // name is "sleep".
    ASSERT_TRUE(kav::testing::WaitUntil([&] {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string name;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) name = line;
            if (line.rfind("SigBlk:", 0) == 0) blocked = line;
        }
        return name.find("sleep") != std::string::npos && !blocked.empty();
    }));
    EXPECT_EQ(blocked, "SigBlk:\t0000000000000000");
    kill(pid, SIGKILL);
}

// The started program inherits this process's environment with the given variables set over it.
TEST(DetachedStart, EnvironmentChangesAreSetOverTheInheritedOnes) {
    kav::testing::TempDir dir;
    const auto out = dir / "env.txt";
    ::setenv("KAV_DETACHED_KEPT", "kept", 1);
    ::setenv("KAV_DETACHED_SET", "before", 1);
    // The text goes to a .part file that is then renamed, so the awaited file never appears half
    // written.
    const pid_t pid = StartDetachedProcess(
        "/bin/sh",
        {"-c", "echo \"$KAV_DETACHED_KEPT $KAV_DETACHED_SET $KAV_DETACHED_NEW\" > '" + out.string() +
                   ".part'; mv '" + out.string() + ".part' '" + out.string() + "'"},
        {{"KAV_DETACHED_SET", "after"}, {"KAV_DETACHED_NEW", "new"}});
    ::unsetenv("KAV_DETACHED_KEPT");
    ::unsetenv("KAV_DETACHED_SET");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return std::filesystem::exists(out); }));
    // One variable each for inherited, replaced and added.
    EXPECT_EQ(kav::testing::ReadFileText(out), "kept after new\n");
}

TEST(DetachedStart, ProgramThatCannotRunGivesZero) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "not-executable", "#!/bin/sh\n");
    EXPECT_EQ(StartDetachedProcess(dir / "missing", {}), 0);
    EXPECT_EQ(StartDetachedProcess(dir / "not-executable", {"x"}), 0);
}

}  // namespace
}  // namespace kav::common
