/*
 * Checks the small settings readers and writers: window rectangles, screen splits, the music list,
 * display capabilities and desktop colour images. The tests that work on files create a temporary
 * program folder first, ask the code for its path, seed the file by hand or through the saver, and
 * then check the loaded values or the text on disk. Some compare the whole file text, so key names
 * and their order are held fixed too. The display and colour tests use no temporary folder and
 * look only at values in memory.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/win/ini_file.h"
#include "player/foundation/settings/desktop_bitmaps.h"
#include "player/foundation/settings/display_caps.h"
#include "player/foundation/settings/monitor_file.h"
#include "player/foundation/settings/music_list.h"
#include "player/foundation/settings/splitter_file.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::ReadFileText;
using kav::testing::WriteFileText;
using kav::win::IniFile;

TEST(MonitorFile, ANewSectionGetsTheDefaultRectangleAndAStoredOneIsRead) {
    // The folder has to be set up before the path is asked for, because the path is expected to
    // lie inside it.
    kav::testing::TempProgramFolder home;
    const auto file = MonitorFilePath();
    EXPECT_EQ(file, home / "KavrinovaMonitor.ini");
    // Starting from nines shows that the load overwrites the rectangle instead of leaving the
    // caller's values.
    WinRect rect{9, 9, 9, 9};
    // True tells the caller that the default rectangle was used. The same call also writes that
    // default to the file, as the text check below shows.
    EXPECT_TRUE(LoadMonitorWindowRect(file, 1, rect));
    EXPECT_EQ(rect, (WinRect{0, 0, 256, 256}));
    EXPECT_EQ(ReadFileText(file), "[WndRect1]\nPosX=0\nPosY=0\nWidth=256\nHeight=256\n");

    SaveMonitorWindowRect(file, 1, 100, 200, 640, 480);
    // False marks a stored rectangle: 640 and 480 come back as they were saved, with no position
    // added.
    EXPECT_FALSE(LoadMonitorWindowRect(file, 1, rect));
    EXPECT_EQ(rect, (WinRect{100, 200, 640, 480})) << "width and height stand in right and bottom";
}

// A window kept larger than a play window may be (a hostile 20000 x 20000) is placed anew.
TEST(MonitorFile, AStoredWindowPastThePlayWindowSizeIsPlacedAnew) {
    kav::testing::TempProgramFolder home;
    const auto file = MonitorFilePath();
    // The stored Width is a right edge, so 20010 with PosX 10 describes a window 20000 wide.
    WriteFileText(file, "[WndRect0]\nPosX=10\nPosY=10\nWidth=20010\nHeight=20010\n");
    WinRect rect{9, 9, 9, 9};
    EXPECT_TRUE(LoadMonitorWindowRect(file, 0, rect));
    EXPECT_EQ(rect, (WinRect{0, 0, 256, 256}));
    // These edges give 3850 - 10 = 3840 by 2170 - 10 = 2160, which is still accepted as stored.
    WriteFileText(file, "[WndRect0]\nPosX=10\nPosY=10\nWidth=3850\nHeight=2170\n");
    EXPECT_FALSE(LoadMonitorWindowRect(file, 0, rect));
    EXPECT_EQ(rect, (WinRect{10, 10, 3850, 2170}));
}

// Builds the screens in the order given, setting only width and height. The loader tests expect
// one table entry for each screen, in this order.
std::vector<screenlist> Screens(std::initializer_list<std::pair<int, int>> sizes) {
    std::vector<screenlist> screens;
    for (auto [w, h] : sizes) {
        screenlist s;
        s.iwidth = w;
        s.iheight = h;
        screens.push_back(s);
    }
    return screens;
}

TEST(SplitterFile, ANewSectionIsWrittenFromThePlayWindow) {
    kav::testing::TempProgramFolder home;
    const auto file = SplitterFilePath();
    std::vector<TScreenSplitShow> table;
    LoadSplitterSettings(table, Screens({{1920, 1080}}), file);
    // ASSERT ends the test when the size is wrong, so the indexing below stays within the table.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].screenw, 1920);
    EXPECT_EQ(table[0].screenh, 1080);
    EXPECT_EQ(table[0].splitcount, 0);
    EXPECT_FALSE(table[0].splitactive);
    EXPECT_EQ(ReadFileText(file),
              "[Spl_WndRect0]\nHeight=1080\nWidth=1920\nSpl_Count=0\nSpl_Mode=0\nSpl_Active=0\n");
}

TEST(SplitterFile, AreasRoundTripAsRectangles) {
    kav::testing::TempProgramFolder home;
    const auto file = SplitterFilePath();
    // The mode is seeded by hand because saving does not write it. Finding 2 afterwards shows that
    // saving keeps keys it does not own.
    WriteFileText(file, "[Spl_WndRect0]\nSpl_Mode=2\n");
    std::vector<TScreenSplitShow> table;
    ResetSplitTable(table, Screens({{1920, 1080}, {800, 600}}));
    table[0].splitcount = 2;
    table[0].splitactive = true;
    // Each area is a source rectangle followed by a destination, both held as edges. The file
    // holds position and size instead: the second source runs from 960 to 1920, so sx is 960 and
    // sw is 1920 - 960 = 960.
    table[0].splitarea = {{{0, 0, 960, 1080}, {0, 0, 960, 1080}},
                          {{960, 0, 1920, 1080}, {0, 1080, 960, 2160}}};
    SaveSplitterSettings(table, file);

    IniFile ini(file);
    EXPECT_EQ(ini.ReadString("Spl_WndRect0", "1_Spl_Area_sx", ""), "960");
    EXPECT_EQ(ini.ReadString("Spl_WndRect0", "1_Spl_Area_sw", ""), "960");
    EXPECT_EQ(ini.ReadString("Spl_WndRect0", "1_Spl_Area_dy", ""), "1080");
    EXPECT_EQ(ini.ReadString("Spl_WndRect0", "Spl_Mode", ""), "2") << "the mode is not written by the saver";
    EXPECT_FALSE(ini.ValueExists("Spl_WndRect1", "Spl_Mode"));

    // Loading into a fresh table makes sure the values come from the file and not from the table
    // that was saved.
    std::vector<TScreenSplitShow> back;
    LoadSplitterSettings(back, Screens({{1920, 1080}, {800, 600}}), file);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].splitcount, 2);
    EXPECT_TRUE(back[0].splitactive);
    EXPECT_EQ(back[0].splitmode, 2);
    EXPECT_EQ(back[0].splitarea, table[0].splitarea);
    EXPECT_EQ(back[0].splitarea[1].source_rect, (WinRect{960, 0, 1920, 1080}));
    EXPECT_EQ(back[1].splitcount, 0);
    EXPECT_EQ(back[1].screenw, 800);
}

TEST(SplitterFile, ADamagedCountReadsNoMoreAreasThanMakeSense) {
    kav::testing::TempProgramFolder home;
    const auto file = SplitterFilePath();
    for (const char* count : {"-5", "x", "99999999"}) {
        WriteFileText(file, std::string("[Spl_WndRect0]\nSpl_Count=") + count + "\nWidth=10\nHeight=10\n");
        std::vector<TScreenSplitShow> table;
        LoadSplitterSettings(table, Screens({{10, 10}}), file);
        EXPECT_LE(table[0].splitcount, 1024) << count;
        // The cast turns a negative count into a huge number, so this equality also fails if -5
        // were kept as the count.
        EXPECT_EQ(table[0].splitarea.size(), static_cast<size_t>(table[0].splitcount)) << count;
    }
}

// Split windows are drawn whole: a size read from the file keeps them to a play window's pixels in
// all, and a screen size no play window may have gives way to the screen's own.
TEST(SplitterFile, SplitWindowsPastAPlayWindowsPixelsAreLeftOut) {
    kav::testing::TempProgramFolder home;
    const auto file = SplitterFilePath();
    std::string text = "[Spl_WndRect0]\nSpl_Count=3\nWidth=20000\nHeight=20000\n";
    const char* dest[] = {"2025", "2025", "20000"};  // 2048 x 2025 twice: a play window's pixels in all
    for (int n = 0; n < 3; ++n) {
        const std::string p = std::to_string(n) + "_Spl_Area_";
        text += p + "sx=0\n" + p + "sy=0\n" + p + "sw=100\n" + p + "sh=100\n" + p + "dx=0\n" + p + "dy=0\n" +
                p + "dw=2048\n" + p + "dh=" + dest[n] + "\n";
    }
    WriteFileText(file, text);
    std::vector<TScreenSplitShow> table;
    LoadSplitterSettings(table, Screens({{1920, 1080}}), file);
    EXPECT_EQ(table[0].screenw, 1920);
    EXPECT_EQ(table[0].screenh, 1080);
    // Two areas of 2048 x 2025 come to 8,294,400 pixels, as many as 3840 x 2160, and are kept. The
    // third, 2048 x 20000, is dropped and the count is lowered to match the areas left.
    EXPECT_EQ(table[0].splitcount, 2);
    ASSERT_EQ(table[0].splitarea.size(), 2u);
    EXPECT_EQ(table[0].splitarea[1].dest_rect, (WinRect{0, 0, 2048, 2025}));
}

TEST(MusicList, KeepsLinesOfExistingFilesInOrder) {
    kav::testing::TempProgramFolder home;
    WriteFileText(home / "a.mp3", "a");
    WriteFileText(home / "c.mp3", "c");
    const std::string a = (home / "a.mp3").string(), b = (home / "b.mp3").string(),
                      c = (home / "c.mp3").string();
    // The stale entry shows that the list is emptied even when there is no file to read.
    std::vector<std::string> list{"stale"};
    LoadLastMusicList(list, MusicListFilePath());
    EXPECT_TRUE(list.empty()) << "no list file";
    // The text mixes CRLF and LF endings and names a missing file, an empty line and a folder,
    // none of which may reach the list. Putting c before a shows that file order is kept and not
    // sorted.
    WriteFileText(MusicListFilePath(), c + "\r\n" + b + "\n\n" + a + "\n" + home.path().string() + "\n");
    LoadLastMusicList(list, MusicListFilePath());
    EXPECT_EQ(list, (std::vector<std::string>{c, a}));
}

TEST(DisplayCaps, ScreenOrFallback) {
    struct Case {
        std::optional<ScreenInfo> screen;
        DisplayCaps caps;
    };
    // The refresh rate is rounded (59.94 gives 60), while the frame period in milliseconds is cut:
    // 1000 / 60 = 16.67 gives 16 and 1000 / 144 = 6.94 gives 6. A rate of 0 cannot be divided by
    // and is expected to give 16.
    const Case cases[] = {
        {std::nullopt, {1024, 768, 0, 0, 0}},
        {ScreenInfo{60.0, 32}, {kDeviceMaxTextureSize, kDeviceMaxTextureSize, kFormatX8R8G8B8, 60, 16}},
        {ScreenInfo{59.94, 24}, {kDeviceMaxTextureSize, kDeviceMaxTextureSize, kFormatX8R8G8B8, 60, 16}},
        {ScreenInfo{144.0, 32}, {kDeviceMaxTextureSize, kDeviceMaxTextureSize, kFormatX8R8G8B8, 144, 6}},
        {ScreenInfo{0.0, 16}, {kDeviceMaxTextureSize, kDeviceMaxTextureSize, kFormatR5G6B5, 0, 16}},
    };
    for (const auto& c : cases) {
        auto caps = DisplayCapsFor(c.screen);
        EXPECT_EQ(caps.maxTextureWidth, c.caps.maxTextureWidth);
        EXPECT_EQ(caps.maxTextureHeight, c.caps.maxTextureHeight);
        EXPECT_EQ(caps.displayFormat, c.caps.displayFormat);
        EXPECT_EQ(caps.refreshRate, c.caps.refreshRate);
        EXPECT_EQ(caps.framePeriodMs, c.caps.framePeriodMs);
    }
    KavrinovaSettings s;
    ReadDisplayCaps(s);  // no GUI application here: the fallback
    EXPECT_EQ(s.displayCaps.maxTextureWidth, 1024);
    EXPECT_EQ(s.displayCaps.maxTextureHeight, 768);
}

TEST(DesktopColors, SevenBuiltInWallpaperColours) {
    DesktopColorBitmaps bitmaps;
    LoadDesktopColorBitmaps(bitmaps);
    for (const auto& image : bitmaps.colors)
        EXPECT_FALSE(image.isNull());
    EXPECT_FALSE(bitmaps.work.isNull());
    EXPECT_NE(bitmaps.colors[0].pixel(0, 0), bitmaps.colors[1].pixel(0, 0));
    FreeDesktopColorBitmaps(bitmaps);
    // Freeing must leave null images behind; one entry is checked as a sample.
    EXPECT_TRUE(bitmaps.colors[3].isNull());
}

}  // namespace
}  // namespace kav::foundation
