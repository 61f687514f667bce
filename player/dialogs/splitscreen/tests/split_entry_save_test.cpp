/*
 * Tests saving one screen's split entry with real files in a temporary folder. One test saves an
 * entry and loads the file again to see what arrived, including the parts that belong to the other
 * screen. The other makes the write fail and looks at the table in memory.
 */
#include "player/dialogs/splitscreen/split_entry_save.h"

#include <gtest/gtest.h>

#include <system_error>

#include "testing/temp_program_folder.h"

namespace kav::dialogs {
namespace {

using foundation::TScreenSplitShow;
using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

// The loader is given this list along with the file; the same list is used for both loads, so the
// two tables can be compared.
std::vector<foundation::screenlist> TwoScreens() {
    std::vector<foundation::screenlist> screens(2);
    screens[0].iwidth = 640;
    screens[0].iheight = 480;
    screens[1].iwidth = 320;
    screens[1].iheight = 64;
    return screens;
}

TEST(SplitEntrySave, WritesTheWholeTableWithTheNewEntryAndItsMode) {
    TempDir dir;
    const auto file = dir / "LEDSplitterConfig.ini";
    // Only the first screen has a section, and its mode 3 is there to show that saving the second
    // screen does not disturb it.
    WriteFileText(file, "[Spl_WndRect0]\nWidth=640\nHeight=480\nSpl_Mode=3\n");
    std::vector<TScreenSplitShow> table;
    foundation::LoadSplitterSettings(table, TwoScreens(), file);
    table[0].splitactive = true;  // in memory only: the save writes the table as it is

    TScreenSplitShow entry = table[1];
    entry.splitactive = true;
    entry.splitmode = 7;
    // Cuts the 320 x 64 picture into a left and a right half and shows them one below the other,
    // the second starting at y 64.
    entry.splitarea = {{{0, 0, 160, 64}, {0, 0, 160, 64}}, {{160, 0, 320, 64}, {0, 64, 160, 128}}};
    entry.splitcount = 2;
    SaveSplitScreenEntry(table, 1, entry, file);

    EXPECT_EQ(table[1].splitarea, entry.splitarea);
    std::vector<TScreenSplitShow> back;
    foundation::LoadSplitterSettings(back, TwoScreens(), file);
    ASSERT_EQ(back.size(), 2u);
    // Set only in memory before the save, so it can be true here only if the first screen was
    // written as well.
    EXPECT_TRUE(back[0].splitactive);
    EXPECT_EQ(back[0].splitmode, 3) << "another screen's mode stays";
    EXPECT_EQ(back[1].splitcount, 2);
    EXPECT_TRUE(back[1].splitactive);
    EXPECT_EQ(back[1].splitmode, 7);
    EXPECT_EQ(back[1].splitarea, entry.splitarea);
}

TEST(SplitEntrySave, AFileThatCannotBeWrittenLeavesTheTableAlone) {
    TempDir dir;
    // A plain file stands where the path needs a folder, so the settings file below it cannot be
    // created.
    WriteFileText(dir / "not-a-folder", "x");
    const auto file = dir / "not-a-folder" / "LEDSplitterConfig.ini";
    std::vector<TScreenSplitShow> table(1);
    table[0].screenw = 640;
    table[0].screenh = 480;
    TScreenSplitShow entry = table[0];
    entry.splitarea = {{{0, 0, 10, 10}, {0, 0, 10, 10}}};
    entry.splitcount = 1;
    EXPECT_THROW(SaveSplitScreenEntry(table, 0, entry, file), std::system_error);
    // The entry had one area, so a count of 0 and an empty list show that none of it reached the
    // table.
    EXPECT_EQ(table[0].splitcount, 0);
    EXPECT_TRUE(table[0].splitarea.empty());
}

}  // namespace
}  // namespace kav::dialogs
