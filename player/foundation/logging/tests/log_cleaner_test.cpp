/*
 * Checks the removal of old daily logs in three steps: which names carry a date, how date and day
 * count are compared with today, and which entries on disk are left alone. The disk tests build
 * their own temporary folders and compare both the returned list and what remains.
 */
#include "player/foundation/logging/log_cleaner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

// The date follows the last underscore, so the program name may hold underscores itself but may
// not be empty. The extension matches in either case, and one case has a letter O among the
// digits.
TEST(LogFileDate, OnlyProgramUnderscoreEightDigitsDotLogCounts) {
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"Kavrinova_20240305.log", 20240305},
        {"a_b_20231231.LOG", 20231231},
        {"Kavrinova_2024030.log", std::nullopt},
        {"Kavrinova_202403051.log", std::nullopt},
        {"Kavrinova_2024O305.log", std::nullopt},
        {"_20240305.log", std::nullopt},
        {"Kavrinova20240305.log", std::nullopt},
        {"Kavrinova_20240305.txt", std::nullopt},
        {"notes.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, date] : cases)
        EXPECT_EQ(LogFileDate(name), date) << name;
}

// One row of the table. List `deleted` in sorted order, because the test sorts only the names it
// gets back.
struct CleanCase {
    int today;
    int keepDays;
    std::vector<std::string> deleted;
};

// The sum is plain arithmetic and need not be a real date. 20231225 + 10 = 20231235 is above each
// remaining day of December, so that file stays until 20240101.
TEST(DeleteOldLogFiles, ComparesEightDigitDateNumbers) {
    const std::vector<std::string> files = {"K_20240101.log", "K_20231225.log", "K_20240111.log"};
    const CleanCase cases[] = {
        {20240111, 10, {"K_20231225.log"}},                    // the first plus 10 is not below the eleventh
        {20240112, 10, {"K_20231225.log", "K_20240101.log"}},  // the first goes on the twelfth
        {20240101, 10, {"K_20231225.log"}},                    // 20231225 + 10 = 20231235 < 20240101
        {20231230, 10, {}},
        {20240122, 10, {"K_20231225.log", "K_20240101.log", "K_20240111.log"}},
        {20240111, 0, {"K_20231225.log", "K_20240101.log"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const auto& f : files)
            WriteFileText(dir / f, "x");
        auto deleted = DeleteOldLogFiles(dir.path(), c.keepDays, c.today);
        std::vector<std::string> names;
        for (const auto& p : deleted)
            names.push_back(p.filename().string());
        // Directory iteration has no fixed order, so the names are sorted before comparing.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.deleted) << c.today << "+" << c.keepDays;
        for (const auto& f : files) {
            bool gone = std::find(c.deleted.begin(), c.deleted.end(), f) != c.deleted.end();
            EXPECT_EQ(std::filesystem::exists(dir / f), !gone) << f;
        }
    }
}

TEST(DeleteOldLogFiles, LeavesOtherFilesLinksAndFilesHeldByAWriter) {
    TempDir dir;
    TempDir outside;
    const auto folder = dir / "Log";
    std::filesystem::create_directories(folder / "nested");
    WriteFileText(folder / "nested" / "K_20200101.log", "old, nested");
    WriteFileText(folder / "K_20200102.log", "old, held");
    WriteFileText(folder / "readme_20200101.txt", "not a log");
    WriteFileText(folder / "K_undated.log", "undated");
    WriteFileText(outside / "K_20200103.log", "behind a link");
    // Both links lead to old, well-named logs outside the folder, so following either one would
    // show up as an extra deletion.
    std::filesystem::create_directory_symlink(outside.path(), folder / "link");
    std::filesystem::create_symlink(outside / "K_20200103.log", folder / "K_20200104.log");

    // An flock lock belongs to the open file description and not to the process, so this
    // descriptor counts as another writer even though the test itself runs the clean-up. Closing
    // it releases the lock.
    int held = ::open((folder / "K_20200102.log").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    auto deleted = DeleteOldLogFiles(folder, 10, 20240101);
    ::close(held);

    // Must end the test on failure, since the next line indexes the list.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], folder / "nested" / "K_20200101.log");
    EXPECT_TRUE(std::filesystem::exists(folder / "K_20200102.log"));
    EXPECT_TRUE(std::filesystem::exists(folder / "readme_20200101.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "K_undated.log"));
    EXPECT_TRUE(std::filesystem::exists(outside / "K_20200103.log"));
    // is_symlink looks at the link itself, where exists would follow it to its target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "K_20200104.log"));

    // Once the writer has let go, the file goes at the next scan.
    deleted = DeleteOldLogFiles(folder, 10, 20240101);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], folder / "K_20200102.log");
}

// The result must be an empty list and not an exception.
TEST(DeleteOldLogFiles, AMissingFolderDeletesNothing) {
    TempDir dir;
    EXPECT_TRUE(DeleteOldLogFiles(dir / "absent", 10, 20240101).empty());
}

}  // namespace
}  // namespace kav::foundation
