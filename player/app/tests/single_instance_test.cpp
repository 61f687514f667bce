#include "player/app/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <optional>

#include "testing/forked_child.h"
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
    struct stat lock {};
    ASSERT_EQ(::stat(first.lockFile().c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 0777, 0600u) << "no one else may open the lock file";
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

// A program folder that cannot hold a lock file: the lock goes beside the socket, and the start goes
// on.
TEST(SingleInstance, UnusableLockFolderLetsTheStartGoOn) {
    InstanceFolders f;
    const auto notAFolder = f.runtime / "file";
    WriteFileText(notAFolder, "x");
    SingleInstance start(notAFolder, {}, f.runtime.path());
    EXPECT_FALSE(start.CheckRunningInstance());
    EXPECT_TRUE(start.registered());
    EXPECT_EQ(start.lockFile().parent_path(), f.runtime.path());
    SingleInstance later(notAFolder, {}, f.runtime.path());
    EXPECT_TRUE(later.CheckRunningInstance());
}

// The same user in another login has another runtime folder: the lock in the program folder still
// keeps a second player of that user off the folder.
TEST(SingleInstance, TheLockLivesInTheProgramFolderWhateverTheRuntimeFolder) {
    InstanceFolders f;
    TempDir otherRuntime;
    SingleInstance first(f.program.path(), {}, f.runtime.path());
    ASSERT_FALSE(first.CheckRunningInstance());
    EXPECT_EQ(first.lockFile().parent_path(), f.program.path());
    SingleInstance second(f.program.path(), {}, otherRuntime.path());
    EXPECT_TRUE(second.CheckRunningInstance());
    EXPECT_FALSE(second.registered());
}

// A lock file with the old, readable mode (or of another user, in a folder of this user's) is no lock
// of this user's: it is made again, private.
TEST(SingleInstance, AReadableOrForeignLockFileIsMadeAgainPrivate) {
    InstanceFolders f;
    const auto lock = f.program / (std::string(kInstanceGuid) + ".lock");
    WriteFileText(lock, "");
    std::filesystem::permissions(lock, std::filesystem::perms(0644));
    {
        SingleInstance start(f.program.path(), {}, f.runtime.path());
        ASSERT_FALSE(start.CheckRunningInstance());
        struct stat st {};
        ASSERT_EQ(::stat(lock.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to stage";
    ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
    SingleInstance start(f.program.path(), {}, f.runtime.path());
    ASSERT_FALSE(start.CheckRunningInstance());
    struct stat st {};
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// What another local user would do to keep this user's player from starting: open the lock file
// (for reading, as any file may be opened) or make it first, and hold a lock on it.
bool HoldsTheLock(const std::filesystem::path& lock) {
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

struct TwoUsers {
    kav::testing::TestUser op;        // the operator, whose player is checked
    kav::testing::TestUser stranger;  // another local user
    TempDir top;                      // holds the users' folders; others may pass through it

    TwoUsers() { std::filesystem::permissions(top.path(), std::filesystem::perms(0711)); }
    std::string why() const { return !op.available() ? op.why() : stranger.why(); }
    bool available() const { return op.available() && stranger.available(); }

    // A folder of `user` with `mode`.
    std::filesystem::path FolderOf(const kav::testing::TestUser& user, const std::string& name,
                                   std::filesystem::perms mode) const {
        const auto folder = top / name;
        std::filesystem::create_directories(folder);
        EXPECT_EQ(::chown(folder.c_str(), user.identity().uid, user.identity().gid), 0);
        std::filesystem::permissions(folder, mode);
        return folder;
    }
};

// A start of the player as `user`: true when it is refused (another instance of that user runs),
// false when it may run; nothing when the child did not end by itself.
std::optional<bool> RefusedStart(const kav::testing::TestUser& user, const std::filesystem::path& program,
                                 const std::filesystem::path& runtime) {
    const auto end = kav::testing::RunForked(
        [&] { return SingleInstance(program, {}, runtime).CheckRunningInstance() ? 1 : 0; }, user.identity());
    if (!end.exited || end.code > 1) return std::nullopt;
    return end.code == 1;
}

// The player of `user`, started in a child that keeps it running; its answer is true when the start
// was let through and registered (with its lock in `lockFolder`, when one is given).
struct RunningInstance {
    RunningInstance(const kav::testing::TestUser& user, const std::filesystem::path& program,
                    const std::filesystem::path& runtime, const std::filesystem::path& lockFolder = {})
        : child(
              [&, this] {
                  held.emplace(program, std::function<void()>{}, runtime);
                  return !held->CheckRunningInstance() && held->registered() &&
                         (lockFolder.empty() || held->lockFile().parent_path() == lockFolder);
              },
              user.identity()) {}

    std::optional<SingleInstance> held;  // made in the child, which keeps it while it stays
    kav::testing::StayingChild child;
};

// The operator's program folder is theirs, readable by everyone (Debian's home mode): another user can
// neither open the lock file nor make it first, and the operator's player starts; a second start of
// the operator still finds the first.
TEST(SingleInstanceOfTwoUsers, AnotherUserCannotKeepThePlayerFromStartingInItsOwnFolder) {
    TwoUsers users;
    if (!users.available()) GTEST_SKIP() << users.why();
    const auto program = users.FolderOf(users.op, "program", std::filesystem::perms(0755));
    const auto runtime = users.FolderOf(users.op, "run", std::filesystem::perms(0700));
    const auto lock = program / (std::string(kInstanceGuid) + ".lock");
    const auto strangerRuntime = users.FolderOf(users.stranger, "strangerrun", std::filesystem::perms(0700));

    // Before the operator's first start (no lock file yet) and after one (a lock file left behind).
    for (const bool startedBefore : {false, true}) {
        if (startedBefore) {
            ASSERT_EQ(RefusedStart(users.op, program, runtime), std::optional<bool>(false));
            ASSERT_TRUE(std::filesystem::exists(lock));
        }
        kav::testing::StayingChild attacker([&] { return HoldsTheLock(lock); }, users.stranger.identity());
        ASSERT_EQ(attacker.Answer(), std::optional<bool>(false)) << "before a start: " << !startedBefore;
        // The stranger's own player with this folder is not refused either.
        EXPECT_EQ(RefusedStart(users.stranger, program, strangerRuntime), std::optional<bool>(false));

        RunningInstance first(users.op, program, runtime);
        ASSERT_EQ(first.child.Answer(), std::optional<bool>(true)) << "the operator's player did not start";
        EXPECT_EQ(RefusedStart(users.op, program, runtime), std::optional<bool>(true))
            << "a second start of the operator was not refused";
    }
}

// A program folder others may write (a shared folder): another user makes the lock file first and
// holds it; the operator's lock then lies in the operator's private socket folder, so the player
// starts, and a second start of the operator still finds the first.
TEST(SingleInstanceOfTwoUsers, ALockTakenFirstInASharedFolderDoesNotKeepThePlayerFromStarting) {
    TwoUsers users;
    if (!users.available()) GTEST_SKIP() << users.why();
    const auto program = users.FolderOf(users.op, "shared", std::filesystem::perms(0777));
    const auto runtime = users.FolderOf(users.op, "run", std::filesystem::perms(0700));
    const auto lock = program / (std::string(kInstanceGuid) + ".lock");
    kav::testing::StayingChild attacker([&] { return HoldsTheLock(lock); }, users.stranger.identity());
    ASSERT_EQ(attacker.Answer(), std::optional<bool>(true)) << "the shared folder takes anyone's file";

    RunningInstance first(users.op, program, runtime, runtime);
    ASSERT_EQ(first.child.Answer(), std::optional<bool>(true)) << "the operator's player did not start";
    EXPECT_EQ(RefusedStart(users.op, program, runtime), std::optional<bool>(true))
        << "a second start of the operator was not refused";
}

// A lock file an earlier start of the player left readable to all: another user opened it then and
// holds a lock on it still. The operator's next start puts a private lock file in its place (the
// other user keeps a lock on a file that has gone), so the player starts, and a second start of the
// operator still finds the first.
TEST(SingleInstanceOfTwoUsers, ALockHeldOnAnEarlierReadableLockFileDoesNotKeepThePlayerFromStarting) {
    TwoUsers users;
    if (!users.available()) GTEST_SKIP() << users.why();
    const auto program = users.FolderOf(users.op, "program", std::filesystem::perms(0755));
    const auto runtime = users.FolderOf(users.op, "run", std::filesystem::perms(0700));
    const auto lock = program / (std::string(kInstanceGuid) + ".lock");
    WriteFileText(lock, "");
    ASSERT_EQ(::chown(lock.c_str(), users.op.identity().uid, users.op.identity().gid), 0);
    std::filesystem::permissions(lock, std::filesystem::perms(0644));
    kav::testing::StayingChild attacker([&] { return HoldsTheLock(lock); }, users.stranger.identity());
    ASSERT_EQ(attacker.Answer(), std::optional<bool>(true)) << "the readable file takes the stranger's lock";

    RunningInstance first(users.op, program, runtime, program);
    ASSERT_EQ(first.child.Answer(), std::optional<bool>(true)) << "the operator's player did not start";
    struct stat st {};
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, users.op.identity().uid);
    EXPECT_EQ(RefusedStart(users.op, program, runtime), std::optional<bool>(true))
        << "a second start of the operator was not refused";
}

}  // namespace
}  // namespace kav::app
