#include "player/app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::app {
namespace {

using kav::testing::PumpUntil;

using kav::testing::TempDir;
using kav::testing::WriteFileText;

pid_t DeadProcessId() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// A socket file as a killed process leaves it: bound, never unlinked, nobody listening.
void LeaveStaleSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));
}

struct InstanceFolders {
    TempDir program;
    TempDir runtime;
};

TEST(SingleInstance, FirstRegistersAndListensOnAnOwnerOnlySocket) {
    InstanceFolders f;
    SingleInstance first(f.program.path(), {}, f.runtime.path());
    EXPECT_FALSE(first.CheckRunningInstance());
    EXPECT_TRUE(first.registered());
    EXPECT_TRUE(std::filesystem::exists(first.lockFile()));
    struct stat st {};
    ASSERT_EQ(::stat(first.serverName().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(first.serverName().find(kInstanceGuid), std::string::npos);
}

TEST(SingleInstance, LaterStartIsRefusedAndAsksTheFirstToComeForward) {
    InstanceFolders f;
    int raised = 0;
    SingleInstance first(
        f.program.path(), [&] { ++raised; }, f.runtime.path());
    ASSERT_FALSE(first.CheckRunningInstance());

    SingleInstance second(f.program.path(), {}, f.runtime.path());
    EXPECT_TRUE(second.CheckRunningInstance());
    EXPECT_FALSE(second.registered());
    EXPECT_TRUE(PumpUntil([&] { return raised == 1; }));
    EXPECT_TRUE(first.registered());  // the refused start changed nothing else
}

TEST(SingleInstance, OtherProgramFolderIsAnotherInstance) {
    InstanceFolders f;
    TempDir otherProgram;
    SingleInstance first(f.program.path(), {}, f.runtime.path());
    SingleInstance other(otherProgram.path(), {}, f.runtime.path());
    EXPECT_FALSE(first.CheckRunningInstance());
    EXPECT_FALSE(other.CheckRunningInstance());
    EXPECT_NE(InstanceKey(f.program.path()), InstanceKey(otherProgram.path()));
    EXPECT_EQ(InstanceKey(f.program.path()), InstanceKey(f.program.path() / "."));
}

TEST(SingleInstance, StartAfterTheFirstEndedRegistersAgain) {
    InstanceFolders f;
    {
        SingleInstance first(f.program.path(), {}, f.runtime.path());
        ASSERT_FALSE(first.CheckRunningInstance());
    }
    int raised = 0;
    SingleInstance again(
        f.program.path(), [&] { ++raised; }, f.runtime.path());
    EXPECT_FALSE(again.CheckRunningInstance());
    EXPECT_TRUE(again.registered());
    SingleInstance third(f.program.path(), {}, f.runtime.path());
    EXPECT_TRUE(third.CheckRunningInstance());
    EXPECT_TRUE(PumpUntil([&] { return raised == 1; }));
}

TEST(SingleInstance, LockAndSocketOfACrashedInstanceDoNotBlockTheStart) {
    InstanceFolders f;
    SingleInstance probe(f.program.path(), {}, f.runtime.path());
    // What a killed instance leaves: its lock with a process id that no longer runs, and its socket.
    WriteFileText(probe.lockFile(), std::to_string(DeadProcessId()) + "\nkavrinova\n\n");
    LeaveStaleSocket(probe.serverName());

    int raised = 0;
    SingleInstance start(
        f.program.path(), [&] { ++raised; }, f.runtime.path());
    EXPECT_FALSE(start.CheckRunningInstance());
    EXPECT_TRUE(start.registered());
    SingleInstance later(f.program.path(), {}, f.runtime.path());
    EXPECT_TRUE(later.CheckRunningInstance());
    EXPECT_TRUE(PumpUntil([&] { return raised == 1; }));
}

TEST(SingleInstance, UnusableLockFolderLetsTheStartGoOn) {
    InstanceFolders f;
    const auto notAFolder = f.runtime / "file";
    WriteFileText(notAFolder, "x");
    SingleInstance start(notAFolder, {}, f.runtime.path());
    EXPECT_FALSE(start.CheckRunningInstance());
    EXPECT_FALSE(start.registered());
}

// Another login or another user has another runtime folder: the lock in the program folder still
// keeps a second player off that folder.
TEST(SingleInstance, TheLockLivesInTheProgramFolderWhateverTheRuntimeFolder) {
    InstanceFolders f;
    TempDir otherRuntime;
    SingleInstance first(f.program.path(), {}, f.runtime.path());
    ASSERT_FALSE(first.CheckRunningInstance());
    EXPECT_EQ(first.lockFile().parent_path(), f.program.path());
    SingleInstance second(f.program.path(), {}, otherRuntime.path());
    EXPECT_TRUE(second.CheckRunningInstance());
    EXPECT_FALSE(second.registered());

    if (::geteuid() != 0) GTEST_SKIP() << "a start of another user needs root to stage";
    std::filesystem::permissions(
        f.program.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                              std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                              std::filesystem::perms::others_exec);
    const pid_t child = fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
        SingleInstance stranger(f.program.path(), {}, "/nonexistent");
        _exit(stranger.CheckRunningInstance() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user's start was not refused";
}

}  // namespace
}  // namespace kav::app
