/*
 * Runs helper processes under program names made for the test and checks how lookup and killing
 * match them: case is ignored, but the whole file name must agree. The temporary folder is
 * declared before the helpers in each test, so it is destroyed after them.
 */
#include "common/watchdog/process_lookup.h"

#include <gtest/gtest.h>

#include <csignal>

#include "testing/named_sleeper.h"
#include "testing/temp_program_folder.h"

namespace kav::common {
namespace {

using kav::testing::NamedSleeper;
using kav::testing::UniqueProgramName;

TEST(ProcessLookup, FoundByNameOrFullPathWithoutRegardToCase) {
    kav::testing::TempDir dir;
    NamedSleeper watchdog(dir, UniqueProgramName("WatchTool"));
    EXPECT_EQ(FindProcessIdByExe(UniqueProgramName("watchtool")), watchdog.pid());
    EXPECT_EQ(FindProcessIdByExe(UniqueProgramName("WATCHTOOL")), watchdog.pid());
    EXPECT_EQ(FindProcessIdByExe(watchdog.path().string()), watchdog.pid());
    EXPECT_TRUE(IsProcessRunning(watchdog.path().string()));
    EXPECT_EQ(FindProcessIdByExe(UniqueProgramName("OtherTool")), 0);
    EXPECT_FALSE(IsProcessRunning((dir / UniqueProgramName("OtherTool")).string()));
    // Process id 0 is also what a failed lookup returns, so passing it straight on must give no
    // window.
    EXPECT_EQ(FindProcessWindow(0), 0u);
}

TEST(ProcessLookup, KillUsesTheFileNamePartWithoutRegardToCase) {
    kav::testing::TempDir dir;
    NamedSleeper target(dir, UniqueProgramName("WatchTool"));
    NamedSleeper bystander(dir, UniqueProgramName("WatchToolX"));
    EXPECT_FALSE(KillProcessByExeName("C:\\nowhere\\" + UniqueProgramName("NoSuchTool")));
    // Only the part after the last backslash counts: the folder named here is not the helper's,
    // and it is still ended.
    EXPECT_TRUE(KillProcessByExeName("C:\\other folder\\" + UniqueProgramName("WATCHTOOL")));
    EXPECT_EQ(target.EndedBySignal(), SIGTERM);
    EXPECT_EQ(FindProcessIdByExe(UniqueProgramName("WatchToolX")), bystander.pid())
        << "a longer name is another program";
    EXPECT_FALSE(KillProcessByExeName(""));
}

}  // namespace
}  // namespace kav::common
