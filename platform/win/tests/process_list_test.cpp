/*
 * Checks process listing and name matching, first on a fake tree laid out like /proc and then on
 * the system's real list. FakeProcess writes the numbered folder, cmdline and comm that stand for
 * one process.
 */
#include "platform/win/process_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "testing/temp_program_folder.h"

namespace kav::win {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

void FakeProcess(const TempDir& root, int pid, const std::string& cmdline, const std::string& comm) {
    auto dir = root / std::to_string(pid);
    std::filesystem::create_directories(dir);
    WriteFileText(dir / "cmdline", cmdline);
    WriteFileText(dir / "comm", comm + "\n");
}

TEST(ProcessList, MatchesExactNamesOnly) {
    TempDir proc;
    // The length is explicit because the text holds NUL separators, where a plain C string would
    // end: 18 + 1 for the path, 6 + 1 for the flag.
    FakeProcess(proc, 10, std::string("/opt/tools/LedTool\0--flag\0", 26), "LedTool");
    FakeProcess(proc, 11, std::string("LedToolHelper\0", 14), "LedToolHelper");
    FakeProcess(proc, 12, "", "LedTool");  // kernel thread style: no command line
    FakeProcess(proc, 13, std::string("ledtool\0", 8), "ledtool");
    // Entries without a numeric name are no processes, so the list below still counts 4.
    std::filesystem::create_directories(proc / "self");
    WriteFileText(proc / "uptime", "1 1");
    auto found = FindProcessesByName("LedTool", proc.path());
    std::vector<pid_t> pids;
    for (auto& p : found)
        pids.push_back(p.pid);
    std::sort(pids.begin(), pids.end());
    EXPECT_EQ(pids, (std::vector<pid_t>{10, 12}));
    EXPECT_EQ(ListProcesses(proc.path()).size(), 4u);
}

TEST(ProcessList, FindsThisProcessInTheRealList) {
    bool found = false;
    for (const auto& p : ListProcesses()) {
        if (p.pid == getpid()) {
            found = true;
            EXPECT_EQ(p.uid, getuid());
            EXPECT_FALSE(p.name.empty());
        }
    }
    EXPECT_TRUE(found);
    // To POSIX kill, pid 0 means the caller's whole process group, so it must be refused.
    EXPECT_FALSE(TerminateProcess(0));
}

}  // namespace
}  // namespace kav::win
