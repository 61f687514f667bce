/*
 * Tries the process functions on live processes, since telling a player from others, ending it and
 * starting it all depend on the system. Players are programs in temporary folders: sleepers that
 * have to be recognised and ended, and a script that writes down how it was started. The outcome
 * is read from the system too, as the signal that ended a child or the file the script left.
 */
#include "watchdog/player_processes.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "testing/named_sleeper.h"
#include "testing/wait_until.h"

namespace kav::watchdog {
namespace {

using kav::testing::NamedSleeper;
using kav::testing::TempDir;
using kav::testing::UniqueProgramName;

TEST(SystemPlayerProcesses, KnowsThePlayerByItsProgramFileNotByName) {
    TempDir playerDir;
    TempDir otherDir;
    const std::string name = UniqueProgramName("player");
    NamedSleeper player(playerDir, name);
    NamedSleeper decoy(otherDir, name);  // same name, another program file

    auto processes = SystemPlayerProcesses(player.path(), std::chrono::milliseconds(2000));
    EXPECT_TRUE(processes->IsPlayer(player.pid()));
    EXPECT_FALSE(processes->IsPlayer(decoy.pid()));
    EXPECT_FALSE(processes->IsPlayer(getpid()));
    EXPECT_FALSE(processes->IsPlayer(0));
    EXPECT_TRUE(processes->AnyPlayerRunning());

    // End checks the id itself: for a process that is not the player it returns false and leaves
    // it running.
    EXPECT_FALSE(processes->End(decoy.pid()));
    EXPECT_TRUE(decoy.Running());
    EXPECT_TRUE(processes->End(player.pid()));
    EXPECT_EQ(player.EndedBySignal(), SIGTERM);
    EXPECT_FALSE(processes->AnyPlayerRunning());
    EXPECT_TRUE(decoy.Running());
}

TEST(SystemPlayerProcesses, APlayerThatDoesNotEndIsForced) {
    TempDir dir;
    const auto program = dir / UniqueProgramName("player");
    std::filesystem::copy_file("/bin/sleep", program);
    // Started with SIGTERM blocked: the request to end stays pending.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    // A signal mask is kept across exec, so the copied program starts with it.
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string path = program.string();
    std::string seconds = "30";
    char* argv[] = {path.data(), seconds.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ), 0);
    posix_spawnattr_destroy(&attributes);
    // A grace long enough for the forced end to land on a loaded machine (the request to end is
    // blocked, so the first grace always runs out).
    auto processes = SystemPlayerProcesses(program, std::chrono::seconds(2));
    // End refuses what it does not recognise as the player, so the id has to be known first.
    kav::testing::WaitUntil([&] { return processes->IsPlayer(pid); });

    EXPECT_TRUE(processes->End(pid));
    int status = 0;
    // End must leave the child to be waited for here; had it collected the exit status, this would
    // fail and the signal would be lost.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(SystemPlayerProcesses, StartsThePlayerWithThePipeName) {
    TempDir dir;
    const auto script = dir / "player.sh";
    // Notes the number of arguments and the first one, so "1:player.sh:42" proves that the pipe
    // name came as a single argument.
    kav::testing::WriteFileText(script, "#!/bin/sh\necho \"$#:$1\" > \"$(dirname \"$0\")/args\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    auto processes = SystemPlayerProcesses(script);
    EXPECT_GT(processes->Start("player.sh:42"), 0);
    // The shell creates the file empty before echo writes to it, so wait for content, not for the
    // file.
    kav::testing::WaitUntil([&] { return !kav::testing::ReadFileText(dir / "args").empty(); });
    EXPECT_EQ(kav::testing::ReadFileText(dir / "args"), "1:player.sh:42\n");

    auto missing = SystemPlayerProcesses(dir / "missing");
    EXPECT_EQ(missing->Start("missing:1"), 0);
}

}  // namespace
}  // namespace kav::watchdog
