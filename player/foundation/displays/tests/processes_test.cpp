/*
 * Runs real sleeper processes and checks the three ways the code treats them: looked up by name or
 * full path, ended by the file name at the end of a path, and ended from a list when a predicate
 * accepts their pid. The names pass through UniqueProgramName both when a sleeper starts and when
 * it is searched for, so the two sides agree.
 */
#include "player/foundation/displays/processes.h"

#include <gtest/gtest.h>

#include <csignal>

#include "testing/named_sleeper.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::NamedSleeper;
using kav::testing::UniqueProgramName;

TEST(Processes, FindByNameOrFullPathIgnoringCase) {
    kav::testing::TempDir dir;
    NamedSleeper tool(dir, UniqueProgramName("BrightAdjustTool.exe"));
    EXPECT_EQ(FindProcessIdByName(UniqueProgramName("brightadjusttool.EXE")), tool.pid());
    EXPECT_EQ(FindProcessIdByName((dir / UniqueProgramName("BrightAdjustTool.exe")).string()), tool.pid());
    EXPECT_EQ(FindProcessIdByName("NoSuchTool.exe"), 0);
}

TEST(Processes, KillByNameUsesTheFileNamePartOnly) {
    kav::testing::TempDir dir;
    NamedSleeper tool(dir, UniqueProgramName("MarsServerProvider.exe"));
    NamedSleeper other(dir, UniqueProgramName("MarsServerProviderHelper.exe"));
    EXPECT_FALSE(KillProcessByName("C:\\Program Files\\Nothing.exe"));
    // The folder here is not the one the sleeper runs from, so only the last path component can
    // match. The helper's name begins the same way and must survive, which rules out a prefix
    // match.
    EXPECT_TRUE(KillProcessByName("C:\\Program Files\\Mars\\" + UniqueProgramName("MarsServerProvider.exe")));
    EXPECT_EQ(tool.EndedBySignal(), SIGTERM);
    EXPECT_TRUE(other.Running());
}

TEST(Processes, ConflictingToolWithoutVisibleWindowKeepsRunning) {
    kav::testing::TempDir dir;
    NamedSleeper hidden(dir, UniqueProgramName("NovaSoftwareDog.exe"));
    NamedSleeper shown(dir, UniqueProgramName("BrightAdjustTool.exe"));
    std::vector<pid_t> asked;
    std::vector<std::string> names;
    for (const auto& name : kDefaultConflictingProcesses)
        names.push_back(UniqueProgramName(name));
    // The predicate replaces the window lookup: it notes each pid it is asked about and accepts
    // only `shown`, so `hidden` is found but left alone.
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
