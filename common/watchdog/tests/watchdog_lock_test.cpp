/*
 * Checks both halves of finding and ending the right watchdog: the lock file that names its
 * holder, and the process checks made before a signal is sent. The lock tests point
 * XDG_RUNTIME_DIR at a temporary folder and take the lock in a child process, then read it from
 * the test process. The process tests run real programs with nearly equal names, or under another
 * user, and check which of them may be ended.
 */
#include "common/watchdog/watchdog_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>

#include "common/watchdog/process_handle.h"
#include "testing/forked_child.h"
#include "testing/named_sleeper.h"
#include "testing/temp_program_folder.h"

namespace kav::common {
namespace {

using kav::testing::NamedSleeper;
using kav::testing::UniqueProgramName;

// Points the private socket folder at a folder of the test's own while it lives.
class RuntimeFolder {
  public:
    RuntimeFolder() {
        std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
        // The text is copied because setenv may invalidate the pointer from getenv. A variable
        // that was not set leaves old_ empty, and the destructor then unsets it instead of leaving
        // an empty value.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
        ::setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    }
    // This body runs before dir_ is destroyed, so the variable stops naming the temporary folder
    // before that folder goes.
    ~RuntimeFolder() {
        if (old_) {
            ::setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    kav::testing::TempDir dir_;
    std::optional<std::string> old_;
};

TEST(WatchdogLock, OneFilePerProgramFolderInThePrivateSocketFolder) {
    RuntimeFolder runtime;
    kav::testing::TempDir a;
    kav::testing::TempDir b;
    const auto lockA = WatchdogLockFile(a.path());
    EXPECT_EQ(lockA.parent_path(), runtime.path());
    EXPECT_TRUE(lockA.filename().string().starts_with("vigilo-")) << lockA;
    EXPECT_EQ(WatchdogLockFile(a / "."), lockA) << "the same folder spelled otherwise";
    EXPECT_NE(WatchdogLockFile(b.path()), lockA);
}

// Held while a process holds its lock, with the process id it wrote; not held once it let go, and
// never held for a file that is not there.
TEST(WatchdogLock, HeldWhileAWatchdogHoldsItWithItsProcessId) {
    RuntimeFolder runtime;
    kav::testing::TempDir folder;
    const auto lock = WatchdogLockFile(folder.path());
    // Nothing has created the file yet, and reading must report that as not held.
    EXPECT_FALSE(ReadWatchdogLock(lock).held);

    kav::testing::StayingChild watchdog([&] {
        // The descriptor is left open on return, since closing it would drop the flock.
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const std::string pid = std::to_string(::getpid()) + "\n";
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
               ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    });
    ASSERT_EQ(watchdog.Answer(), std::optional<bool>(true));
    const WatchdogLockState held = ReadWatchdogLock(lock);
    EXPECT_TRUE(held.held);
    EXPECT_GT(held.holder, 0);
    // The id must be the child's, read from the file, and not that of the process asking.
    EXPECT_NE(held.holder, ::getpid());
    // Looking did not take the lock from it.
    EXPECT_TRUE(ReadWatchdogLock(lock).held);
}

TEST(WatchdogLock, NotHeldOnceTheHolderHasGone) {
    RuntimeFolder runtime;
    kav::testing::TempDir folder;
    const auto lock = WatchdogLockFile(folder.path());
    {
        kav::testing::StayingChild watchdog([&] {
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            // The text is a made-up id. The file keeps it after the child has gone, so the checks
            // below show that a leftover id is not reported as a holder.
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::write(fd, "4242\n", 5) == 5;
        });
        ASSERT_EQ(watchdog.Answer(), std::optional<bool>(true));
        ASSERT_TRUE(ReadWatchdogLock(lock).held);
    }
    const WatchdogLockState after = ReadWatchdogLock(lock);
    EXPECT_FALSE(after.held);
    EXPECT_EQ(after.holder, 0);
}

// Only a program of this user with exactly that file name is asked to end.
TEST(ProcessHandle, OnlyAProgramOfThatNameIsEnded) {
    kav::testing::TempDir dir;
    NamedSleeper target(dir, UniqueProgramName("vigilo"));
    // This name starts with the target's whole name, so a match by prefix would wrongly accept it.
    NamedSleeper bystander(dir, UniqueProgramName("vigilox"));
    EXPECT_TRUE(RunsOwnProgramNamed(target.pid(), UniqueProgramName("vigilo")));
    EXPECT_FALSE(RunsOwnProgramNamed(bystander.pid(), UniqueProgramName("vigilo")));
    EXPECT_TRUE(RunsOwnProgram(target.pid(), target.path()));
    EXPECT_FALSE(RunsOwnProgram(target.pid(), bystander.path()));
    EXPECT_FALSE(TerminateOwnProgramNamed(bystander.pid(), UniqueProgramName("vigilo")));
    EXPECT_TRUE(bystander.Running());
    EXPECT_TRUE(TerminateOwnProgramNamed(target.pid(), UniqueProgramName("vigilo")));
    EXPECT_EQ(target.EndedBySignal(), SIGTERM);
    EXPECT_TRUE(bystander.Running());
    // To kill(), process id 0 means the caller's whole process group, so it has to be refused
    // before a signal is sent.
    EXPECT_FALSE(TerminateOwnProgramNamed(0, UniqueProgramName("vigilo")));
}

// Another user's process of the same name is left alone.
TEST(ProcessHandle, AnotherUsersProgramIsNotEnded) {
    kav::testing::TestUser other;
    if (!other.available()) GTEST_SKIP() << other.why();
    kav::testing::TempDir dir;
    // The other user must be able to enter the folder and run the copy in it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    std::filesystem::copy_file("/bin/sleep", dir / "vigilo");
    std::filesystem::permissions(dir / "vigilo", std::filesystem::perms(0755));
    kav::testing::StayingChild theirs(
        [&] {
            const std::string program = (dir / "vigilo").string();
            char seconds[] = "30";
            char* argv[] = {const_cast<char*>(program.c_str()), seconds, nullptr};
            ::execv(program.c_str(), argv);
            // Reached only when execv fails, because on success the sleeping program replaces this
            // code.
            return false;
        },
        other.identity());
    // Until execv has happened the child still runs the test program, and the refusals below would
    // pass merely because the name differs. A link that cannot be read gives an empty path, which
    // does not match, so the wait goes on.
    ASSERT_TRUE(kav::testing::WaitUntil([&] {
        std::error_code ec;
        return std::filesystem::read_symlink("/proc/" + std::to_string(theirs.pid()) + "/exe", ec) ==
               dir / "vigilo";
    }));
    EXPECT_FALSE(RunsOwnProgramNamed(theirs.pid(), "vigilo"));
    EXPECT_FALSE(TerminateOwnProgramNamed(theirs.pid(), "vigilo"));
    // Signal 0 delivers nothing and only checks that the process exists and may be signalled.
    // Success therefore also shows that the refusals above did not come from a lack of permission.
    EXPECT_EQ(::kill(theirs.pid(), 0), 0) << "it still runs";
}

}  // namespace
}  // namespace kav::common
