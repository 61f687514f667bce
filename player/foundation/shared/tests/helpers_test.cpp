/*
 * Checks small helpers that share no state with one another: text searches, duration texts, timer
 * flags, folder deletion, the drop-down width of a combo box and image sizes. Most tests run a
 * table of inputs and expected results through one function. Those that need files make them in a
 * TempDir of their own, and the deletion test uses a second one as the place a link points to.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <stdexcept>

#include "player/foundation/shared/combo_drop_width.h"
#include "player/foundation/shared/duration_text.h"
#include "player/foundation/shared/folder_delete.h"
#include "player/foundation/shared/image_file_size.h"
#include "player/foundation/shared/text_search.h"
#include "player/foundation/shared/timer_lists.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

TEST(TextHelpers, LastPosAndRemoveFirstColon) {
    // Positions count from 1, and 0 means not found. "aa" in "aaaa" gives 3 because the last match
    // may overlap earlier ones.
    const std::tuple<std::string, std::string, int> positions[] = {
        {"aa", "aaaa", 3}, {"x", "abc", 0}, {"b", "abcb", 4},
        {"abc", "abc", 1}, {"", "abc", 0},  {"abcd", "abc", 0},
    };
    for (const auto& [sub, text, pos] : positions)
        EXPECT_EQ(LastPos(sub, text), pos) << sub << " in " << text;
    const std::pair<std::string, std::string> colons[] = {
        {"12:30:00", "1230:00"}, {"1230", "1230"}, {":", ""}, {"", ""}, {"a::b", "a:b"},
    };
    for (const auto& [in, out] : colons)
        EXPECT_EQ(RemoveFirstColon(in), out) << in;
}

TEST(DurationText, TruncationAndHmsTexts) {
    const std::pair<double, double> truncations[] = {{-2.7, -2}, {2.7, 2}, {0.5, 0}, {-0.0, 0}, {5, 5}};
    for (auto [x, y] : truncations) {
        // Starts at a value that no case expects, so a call that leaves `out` alone is caught.
        double out = 99;
        TruncateFloatValue(out, x);
        EXPECT_EQ(out, y) << x;
    }
    // 5000 us are added before the cut to whole seconds: 3'599'994'999 becomes 3'599'999'999 and
    // stays at 59:59, one microsecond short of the hour. Minutes and seconds of a negative
    // duration each carry their own sign.
    const std::pair<int64_t, std::string> durations[] = {
        {3'599'995'000, "01:00:00"},  // the added 5000 us carry it to the full hour
        {3'599'994'999, "00:59:59"}, {kNoDuration, "N/A"},           {0, "00:00:00"},
        {61'000'000, "00:01:01"},    {360'000'000'000, "100:00:00"},  // hours not limited to two digits
        {-61'000'000, "00:-01:00"},                                   // -60.995 s truncates towards zero
        {-61'005'000, "00:-01:-01"},
    };
    for (const auto& [us, text] : durations)
        EXPECT_EQ(FormatDurationHms(us), text) << us;
    // 2^62 us are about 4.6e12 seconds, more than 32 bits hold; the call has to throw rather than
    // return a wrapped text.
    EXPECT_THROW(FormatDurationHms(int64_t{1} << 62), std::out_of_range);

    // The span is the second value less the first: 4'599'995'000 us, plus the 5000 us, makes 4600
    // s or 1:16:40. "N/A" also depends on that difference, not on the end value, so kNoDuration +
    // 1 less 1 gives it too.
    EXPECT_EQ(FormatSpanHms(1'000'000, 4'600'995'000), "01:16:40");
    EXPECT_EQ(FormatSpanHms(0, kNoDuration), "N/A");
    EXPECT_EQ(FormatSpanHms(1, kNoDuration + 1), "N/A");

    // The first three parts count and a fourth is ignored: 1 * 3600 + 2 * 60 + 3 = 3723. A part
    // that is empty or no whole number is an invalid argument, while fewer than three parts are
    // out of range.
    const std::pair<std::string, int64_t> seconds[] = {
        {"1:02:03", 3723}, {"1:02:03:04", 3723}, {"00:00:00", 0}, {"10:0:5", 36005}, {"-1:00:00", -3600},
    };
    for (const auto& [text, s] : seconds)
        EXPECT_EQ(HmsTextToSeconds(text), s) << text;
    for (const char* bad : {"1:x:03", "1::03", "a:b:c", "1:02:3.5"}) {
        EXPECT_THROW(HmsTextToSeconds(bad), std::invalid_argument) << bad;
    }
    for (const char* few : {"1:02", "", "12"})
        EXPECT_THROW(HmsTextToSeconds(few), std::out_of_range) << few;
}

TEST(TimerFlags, ClearAllButOne) {
    std::vector<tpowerlist> power(4, tpowerlist{true, 1, "0700"});
    // The index counts from 0. An index that matches no entry, such as the -1 below, clears all
    // flags.
    ClearPowerFlagsExcept(power, 2);
    EXPECT_EQ((std::vector<bool>{power[0].bsended, power[1].bsended, power[2].bsended, power[3].bsended}),
              (std::vector<bool>{false, false, true, false}));
    std::vector<tlightlist> light(3, tlightlist{true, 50, "06:30"});
    ClearLightFlagsExcept(light, -1);
    for (const auto& e : light)
        EXPECT_FALSE(e.bsended);
}

TEST(FolderTree, DeletesFilesSubfoldersAndLinksButNotLinkTargets) {
    TempDir dir;
    TempDir outside;
    WriteFileText(outside / "keep.txt", "outside");
    const auto root = dir / "pkg";
    std::filesystem::create_directories(root / "sub" / "deeper");
    std::filesystem::create_directories(root / "empty");
    WriteFileText(root / "a.txt", "a");
    WriteFileText(root / "sub" / "b.txt", "b");
    WriteFileText(root / "sub" / "deeper" / "c.txt", "c");
    // A link to a folder outside the tree: deletion has to remove the link itself and not walk
    // through it, or keep.txt would go as well.
    std::filesystem::create_directory_symlink(outside.path(), root / "junction");

    EXPECT_TRUE(DeleteFolderTree(root));
    EXPECT_FALSE(std::filesystem::exists(root));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));

    // An empty path or an absent folder is reported as false, not by an exception.
    EXPECT_FALSE(DeleteFolderTree(""));
    EXPECT_FALSE(DeleteFolderTree(dir / "absent"));
    EXPECT_FALSE(DeleteFolderContents(dir / "absent"));

    std::filesystem::create_directories(dir / "holder");
    WriteFileText(dir / "holder" / "x", "x");
    EXPECT_TRUE(DeleteFolderContents(dir / "holder"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "holder")) << "contents go, the folder stays";
    EXPECT_TRUE(DeleteFolderTree(dir / "holder")) << "an empty folder goes too";
    EXPECT_FALSE(std::filesystem::exists(dir / "holder"));
}

// Inputs with the expected drop width and whether the horizontal extent is to be cleared.
struct ComboCase {
    ComboDropInputs in;
    int width;
    bool clear;
};

TEST(ComboDropWidth, WidensToTheTextsWithinTheScreen) {
    // The texts need 300 + 17, plus 20 when 10 lines exceed the 8 shown, so 337. The screen leaves
    // 1920 - 1700 - 25 = 195 in the second case and only 45 in the third, where the box width of
    // 100 wins. The flag follows the needed width, not the final one: the third case ends at the
    // box width but stays false, while 60 + 17 = 77 in a box of 77 gives true.
    const ComboCase cases[] = {
        {{300, 17, 8, 10, 100, 50, 1920}, 337, false},    // scrolls: + 20, fits on the screen
        {{300, 17, 8, 10, 100, 1700, 1920}, 195, false},  // limited by the screen less 25
        {{300, 17, 8, 10, 100, 1850, 1920}, 100, false},  // never below the box
        {{500, 17, 8, 10, 100, 0, 1920}, 400, false},     // at most 400
        {{500, 17, 8, 8, 100, 0, 1920}, 517, false},      // all lines shown: no limit
        {{60, 17, 8, 10, 120, 0, 1920}, 120, true},       // the box is wide enough
        {{60, 17, 8, 4, 77, 0, 1920}, 77, true},
    };
    for (const auto& c : cases) {
        auto r = AdjustComboDropWidth(c.in);
        EXPECT_EQ(r.dropWidth, c.width) << c.in.widestItemText << "/" << c.in.boxLeftOnForm;
        EXPECT_EQ(r.clearHorizontalExtent, c.clear);
    }
}

TEST(ImageFileSize, ReadsTheSizeOrRaises) {
    TempDir dir;
    // Width and height differ, so swapped results would be noticed.
    QImage image(37, 21, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "p.png").string())));
    int w = 0, h = 0;
    GetImageFileSize(dir / "p.png", w, h);
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
    WriteFileText(dir / "bad.png", "not a picture");
    EXPECT_THROW(GetImageFileSize(dir / "bad.png", w, h), std::runtime_error);
    EXPECT_THROW(GetImageFileSize(dir / "none.png", w, h), std::runtime_error);
}

}  // namespace
}  // namespace kav::foundation
