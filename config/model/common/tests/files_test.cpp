/*
 * Exercises the file helpers on real files in temporary folders: reading a file whole, emptying a
 * folder tree, finding a file by mask and choosing the folder a save dialog starts in. Each test
 * builds its own folder, so none depends on what another left behind.
 */
#include <gtest/gtest.h>

#include "config/model/common/files.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

namespace fs = std::filesystem;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

TEST(FilesTest, ReadFileBytes) {
    TempDir dir;
    // The length 3 is given because the text starts with a zero byte; without it the string would
    // end there and the file would be empty.
    WriteFileText(dir / "a.bin", std::string("\x00\x01\xFF", 3));
    auto bytes = ReadFileBytes(dir / "a.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{0x00, 0x01, 0xFF}));
    EXPECT_FALSE(ReadFileBytes(dir / "missing.bin"));
    EXPECT_FALSE(ReadFileBytes(dir.path()));  // a folder is not a file
}

TEST(FilesTest, ClearFolderTreeKeepsFoldersAndNeverFollowsLinks) {
    TempDir dir;
    // A second folder outside the tree, reached through the link below. Its file shows whether
    // clearing went through the link.
    TempDir outside;
    WriteFileText(outside / "keep.txt", "keep");
    fs::create_directories(dir / "tree" / "sub");
    WriteFileText(dir / "tree" / "a.txt", "a");
    WriteFileText(dir / "tree" / "sub" / "b.txt", "b");
    fs::create_directory_symlink(outside.path(), dir / "tree" / "link");

    EXPECT_TRUE(ClearFolderTree(dir / "tree"));
    EXPECT_FALSE(fs::exists(dir / "tree" / "a.txt"));
    EXPECT_FALSE(fs::exists(dir / "tree" / "sub" / "b.txt"));
    EXPECT_TRUE(fs::is_directory(dir / "tree" / "sub"));
    // symlink_status looks at the link itself. Plain exists would follow it and answer for the
    // target folder instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "tree" / "link")));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    // A folder that does not exist counts as already cleared, not as a failure.
    EXPECT_TRUE(ClearFolderTree(dir / "no-such-folder"));
}

TEST(FilesTest, FindFirstMatchingFile) {
    TempDir dir;
    fs::create_directory(dir / "fw");
    WriteFileText(dir / "fw" / "b.FCG", "");
    WriteFileText(dir / "fw" / "c.fcg", "");
    WriteFileText(dir / "fw" / "a.txt", "");
    // By name this folder comes before b.FCG and c.fcg. The search for *.fcg must give nothing,
    // and not pass over the folder to one of the files.
    fs::create_directory(dir / "fw" / "0.fcg");

    struct Case {
        fs::path mask;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {dir / "fw" / "b*.fcg", dir / "fw" / "b.FCG"},  // case ignored
        {dir / "fw" / "*.txt", dir / "fw" / "a.txt"},
        {dir / "fw" / "*.fcg", std::nullopt},  // the first match is a folder
        {dir / "fw" / "*.bin", std::nullopt},
        {dir / "none" / "*.fcg", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFirstMatchingFile(c.mask), c.expected) << c.mask;
}

// A fresh account often has no desktop folder; the save dialog must then open in the home folder, not
// in whatever folder the player was started from.
TEST(FilesTest, TheDesktopFolderOnlyWhenItIsAnExistingFolder) {
    TempDir root;
    const fs::path home = root / "home";
    const fs::path desktop = root / "home" / "Desktop";
    // Exists but is a file, so a test for mere existence would wrongly accept it as the desktop.
    const fs::path plainFile = root / "Desktop.txt";
    fs::create_directories(desktop);
    WriteFileText(plainFile, "x");
    const struct {
        fs::path desktop;
        fs::path expected;
    } cases[] = {
        {desktop, desktop},
        {root / "home" / "Missing", home},
        {plainFile, home},
        {fs::path(), home},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopOrHome(c.desktop, home), c.expected) << c.desktop;
}

}  // namespace
}  // namespace kav::cfg
