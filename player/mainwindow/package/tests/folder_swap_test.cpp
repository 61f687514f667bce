#include "player/mainwindow/package/folder_swap.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <map>

#include "player/mainwindow/package/project_package.h"
#include "testing/forked_child.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow::folder_swap_test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using kav::testing::ReadFileText;
using kav::testing::WriteFileText;

constexpr const char* kProid = "{6D3A0C51-7E42-4B8E-9F1A-2C5D8E7B4A10}";
constexpr const char* kStaging = ".{0D4C2B1A-1111-4222-8333-944445555666}.part";

const Files kOlder{{"backup.qy", "older project"}};
const Files kOld{{"backup.qy", "old project"}, {"mine.txt", "old work"}};
const Files kNew{{"backup.qy", "new project"}, {"picture.png", "new picture"}, {"side.orvf", "<html/>"}};

Files FolderFiles(const fs::path& folder) {
    Files files;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec))
        files[item.path().filename().string()] = ReadFileText(item.path());
    return files;
}

void Fill(const fs::path& folder, const Files& files) {
    fs::create_directories(folder);
    for (const auto& [name, text] : files)
        WriteFileText(folder / name, text);
}

bool HasStagingFolder(const fs::path& root) {
    for (const auto& item : fs::directory_iterator(root))
        if (IsImportStagingName(item.path().filename().string())) return true;
    return false;
}

// The swap is killed after each of its steps in turn, until a run gets to the end; every time, the
// start that follows finds the old or the new project whole under its name, and no staging folder.
TEST(FolderSwap, KilledAfterAnyStepTheNextStartFindsTheOldOrTheNewFolderWhole) {
    for (const SwapMethod method : {SwapMethod::Exchange, SwapMethod::TwoRenames}) {
        const char* label = method == SwapMethod::Exchange ? "exchange" : "two renames";
        int backupsPutBack = 0;
        for (int stopAt = 0;; ++stopAt) {
            ASSERT_LT(stopAt, 20) << label << ": the swap never got to its end";
            kav::testing::TempDir dir;
            const fs::path root = dir / "Project";
            const fs::path target = root / kProid;
            Fill(target, kOld);
            Fill(BackupFolderOf(target), kOlder);
            Fill(root / kStaging, kNew);

            const auto end = kav::testing::RunForked([&] {
                int steps = 0;
                PutFolderInPlace(
                    root / kStaging, target, BackupFolderOf(target),
                    [&](std::string_view) {
                        if (steps++ == stopAt) ::raise(SIGKILL);
                    },
                    method);
                return 0;
            });
            ASSERT_TRUE((end.signaled && end.signal == SIGKILL) || (end.exited && end.code == 0))
                << label << " step " << stopAt;

            backupsPutBack += RecoverInterruptedImports(root).restoredBackups;
            const Files now = FolderFiles(target);
            EXPECT_TRUE(now == kOld || now == kNew) << label << " killed after step " << stopAt;
            EXPECT_FALSE(HasStagingFolder(root)) << label << " step " << stopAt;
            if (end.exited) {
                EXPECT_EQ(now, kNew) << label;
                EXPECT_EQ(FolderFiles(BackupFolderOf(target)), kOld) << label;
                break;
            }
        }
        // Only the two renames leave a moment where the old folder has its backup name alone.
        EXPECT_EQ(backupsPutBack, method == SwapMethod::TwoRenames ? 1 : 0) << label;
    }
}

TEST(FolderSwap, NewProjectTakesAFreeNameAndMakesNoBackup) {
    kav::testing::TempDir dir;
    const fs::path root = dir / "Project";
    Fill(root / kStaging, kNew);
    PutFolderInPlace(root / kStaging, root / kProid, BackupFolderOf(root / kProid));
    EXPECT_EQ(FolderFiles(root / kProid), kNew);
    EXPECT_FALSE(fs::exists(BackupFolderOf(root / kProid)));
    EXPECT_FALSE(fs::exists(root / kStaging));
}

TEST(FolderSwap, OnlyALoneBackupOfAProjectIsPutBack) {
    kav::testing::TempDir dir;
    const fs::path root = dir.path();
    const std::string lone = "{11111111-2222-3333-4444-555555555555}";
    const std::string paired = "{22222222-2222-3333-4444-555555555555}";
    const std::string plainFile = "{33333333-2222-3333-4444-555555555555}";
    Fill(root / (lone + ".bak"), kOld);
    Fill(root / paired, kNew);
    Fill(root / (paired + ".bak"), kOld);
    WriteFileText(root / (plainFile + ".bak"), "a file, not a folder");
    Fill(root / "notes.bak", kOlder);

    EXPECT_EQ(RestoreLoneBackups(root), 1);
    EXPECT_EQ(FolderFiles(root / lone), kOld);
    EXPECT_FALSE(fs::exists(root / (lone + ".bak")));
    EXPECT_EQ(FolderFiles(root / paired), kNew);
    EXPECT_EQ(FolderFiles(root / (paired + ".bak")), kOld);
    EXPECT_FALSE(fs::exists(root / plainFile));
    EXPECT_FALSE(fs::exists(root / "notes"));
    EXPECT_EQ(RestoreLoneBackups(dir / "missing"), 0);
}

}  // namespace
}  // namespace kav::mainwindow::folder_swap_test
