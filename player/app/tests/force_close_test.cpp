/*
 * Checks EndOtherProcessesNamed against a made-up process tree in a temporary folder, so that no
 * real process is looked at or ended. FakeProcess writes the entries, and the callback records or
 * counts the pids it is asked to end.
 */
#include "player/app/force_close.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "testing/temp_program_folder.h"

namespace kav::app {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

void FakeProcess(const TempDir& root, int pid, const std::string& argv0) {
    auto dir = root / std::to_string(pid);
    std::filesystem::create_directories(dir);
    // Arguments in a cmdline entry of /proc each end with a NUL, so the fake one does too.
    WriteFileText(dir / "cmdline", argv0 + std::string(1, '\0'));
}

TEST(ForceClose, EndsEveryCopyByNameWithoutRegardToCaseAndLeavesItselfForLast) {
    TempDir proc;
    FakeProcess(proc, 5, "/opt/kavrinova/kavrinova");
    FakeProcess(proc, 7, "Kavrinova");  // the caller itself, listed first by pid order
    FakeProcess(proc, 9, "/usr/bin/KAVRINOVA");
    FakeProcess(proc, 11, "kavrinova-helper");
    FakeProcess(proc, 13, "vigilo");
    std::vector<pid_t> ended;
    const int asked = EndOtherProcessesNamed(
        "C:\\Program\\Kavrinova.exe\\..\\kavrinova", 7,
        [&](pid_t pid) {
            ended.push_back(pid);
            return true;
        },
        proc.path());
    // The order of a folder listing is not fixed, so the pids are sorted before the comparison.
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, (std::vector<pid_t>{5, 9}));
    EXPECT_EQ(asked, 2);
}

TEST(ForceClose, NothingToEndWhenNoCopyRuns) {
    TempDir proc;
    FakeProcess(proc, 21, "bash");
    int calls = 0;
    EXPECT_EQ(EndOtherProcessesNamed(
                  kProgramFileName, 1, [&](pid_t) { return ++calls > 0; }, proc.path()),
              0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace kav::app
