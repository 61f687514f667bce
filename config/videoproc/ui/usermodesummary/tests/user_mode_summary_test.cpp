/*
 * Checks the text lines that QIVUserModeSummary makes from a block of numbered parameters, and the
 * crop lines on their own. Profile and Block build the two inputs, and each test either compares
 * the full list or looks for a run of lines with Contains. Expected values that no item sets come
 * from the defaults of cfg::TQIV_para, so a changed default breaks these tests.
 */
#include "config/videoproc/ui/usermodesummary/user_mode_summary.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

using Lines = std::vector<std::string>;

// Sources 0, 1 and 2 are named DVI, HDMI and VGA. The window mask 0b011 admits the first two only,
// while the hot spare mask of window 1 admits VGA as well; the image test relies on that
// difference.
tag_QIVRange Profile(std::uint16_t protocol, std::uint16_t windows) {
    tag_QIVRange p;
    p.QIV_Protocol = protocol;
    p.Range_WinCount = windows;
    p.Source_Array = {0, 1, 2};
    p.Source_NameArray = {"DVI", "HDMI", "VGA"};
    p.Range_Win1_Source = p.Range_Win2_Source = p.Range_Win3_Source = p.Range_Win4_Source = 0b011;
    p.Range_Hotspare1_Source = 0b111;
    return p;
}

// Mode_Status must be true, or the summary stops after "No parameters!". Paranum is filled from
// the list to keep the block consistent.
cfg::tag_UserParameters Block(std::initializer_list<cfg::tag_QIVonePara> items, std::uint8_t mode = 0) {
    cfg::tag_UserParameters b;
    b.Mode_Num = mode;
    b.Mode_Status = true;
    b.Para = items;
    b.Paranum = static_cast<std::uint8_t>(b.Para.size());
    return b;
}

// True when `part` appears as consecutive lines of `all`.
bool Contains(const Lines& all, const Lines& part) {
    // Order and adjacency both count, so a blank line in `part` also checks the spacing between
    // sections.
    return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}

TEST(UserModeSummary, AnEmptyModeGivesTwoLines) {
    cfg::tag_UserParameters b;
    b.Mode_Num = 2;
    // Mode_Num counts from 0, so 2 is titled "User mode 3". Mode_Status is left at its default,
    // which has to mean an empty mode.
    EXPECT_EQ(QIVUserModeSummary(b, Profile(1, 4)), (Lines{"User mode 3", "No parameters!"}));
}

TEST(UserModeSummary, ProtocolOneWithOneWindow) {
    // Window 1: type 19 (open), source 20, W 21, H 22; brightness 6.
    const auto lines =
        QIVUserModeSummary(Block({{19, 0x0800}, {20, 1}, {21, 1920}, {22, 1080}, {6, 70}}), Profile(1, 1));
    // The full list fixes the order of the sections. With one window there is no "Output status"
    // line, and with no rotation range in the profile there is no "Rotation type" line.
    EXPECT_EQ(lines, (Lines{"User mode 1",
                            "",
                            "Image 1",
                            "Status: Open",
                            "Signal source: HDMI",
                            "Width: 1920",
                            "Height: 1080",
                            "Horizontal start: 0",
                            "Vertical start: 0",
                            "Hotspare: None",
                            "",
                            "Crop: Close",
                            "",
                            "Image quality",
                            "Brightness: 70",
                            "Sharpness: 5",
                            "Contrast: 50",
                            "Saturation: 50",
                            "Dynamic contrast: 1",
                            "Color temperature: Warm",
                            "",
                            "Audio: Open",
                            "Volume: 15"}));
}

TEST(UserModeSummary, ImagesOfAFourWindowModel) {
    tag_QIVRange p = Profile(1, 4);
    // Any non-zero range makes the rotation line appear; the kind itself comes from the low four
    // bits of the window type, here 1 for "H Mirror".
    p.Range_Win1_Rotation = 0x0F;
    // Window 1 black screen, H mirror, source 2 (not enabled for it), hot spare 3 (VGA); window 2 open;
    // window 3 closed.
    const auto lines = QIVUserModeSummary(
        Block({{19, 0x0800 | 0x0100 | 1}, {20, 2}, {57, 3}, {25, 0x0800}, {26, 0}, {31, 0x0000}}), p);
    EXPECT_TRUE(Contains(lines, {"Signal source: Unknown"}));
    // Hot spares are stored one higher than the source code, so 3 means source 2, which is VGA.
    EXPECT_TRUE(Contains(lines, {"Vertical start: 0", "Output status: Black screen",
                                 "Rotation type: H Mirror", "Hotspare: VGA"}));
    EXPECT_TRUE(Contains(lines, {"Image 2", "Status: Open", "Signal source: DVI"}));
    // A closed image has only its heading and status. Window 4 has no item at all and is closed by
    // default; the last blank line already belongs to the picture section.
    EXPECT_TRUE(Contains(lines, {"", "Image 3", "Status: Close", "", "Image 4", "Status: Close", ""}));
}

TEST(UserModeSummary, ColourTemperatureLines) {
    const struct {
        std::uint16_t type;
        Lines tail;
    } cases[] = {
        {0, {"Dynamic contrast: 1", "Color temperature: Custom", "Red: 9", "Green: 128", "Blue: 128"}},
        {3, {"Dynamic contrast: 1", "Color temperature: Cool"}},
        {5, {"Saturation: 50", "Dynamic contrast: 1"}},
    };
    for (const auto& c : cases) {
        // Protocol 0 lists no audio, so the picture block ends the summary. Entry 38 is the type,
        // entry 35 red.
        const auto lines = QIVUserModeSummary(Block({{38, c.type}, {35, 9}}), Profile(0, 1));
        // Stops the test on a short list, where the iterator subtraction below would go before the
        // beginning.
        ASSERT_GE(lines.size(), c.tail.size());
        EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size()), lines.end()), c.tail)
            << "type " << c.type;
    }
}

TEST(UserModeSummary, ProtocolZeroCropAndSecondImage) {
    // Entry 18 image 2 open, 23 crop on, 26 crop width.
    const auto lines = QIVUserModeSummary(Block({{18, 1}, {23, 1}, {26, 800}}), Profile(0, 2));
    EXPECT_TRUE(Contains(lines, {"Crop: Open", "Width: 800"}));
    EXPECT_TRUE(Contains(lines, {"Image 2", "Status: Open"}));
    EXPECT_FALSE(Contains(lines, {"Sharpness: 5"}));
    EXPECT_FALSE(Contains(lines, {"Audio: Open"}));
}

TEST(UserModeSummary, CropLinesFollowOnlyOnProtocolThree) {
    // Protocol 2: crop open on image 1 (bit of source 0), no crop lines follow.
    const auto lines = QIVUserModeSummary(Block({{19, 0x0800}, {20, 0}, {47, 1}}), Profile(2, 1));
    EXPECT_TRUE(Contains(lines, {"Crop: Open", "", "Image quality"}));

    cfg::TQIV_para r;
    // Source 2 picks the HDMI1 crop although the image is number 2 (index 1): the crop belongs to
    // the source, not to the window. Height 480 is a default.
    r.Win2_Source = 2;  // HDMI1
    r.HDMI1_Cut_W = 1280;
    r.HDMI1_Cut_Y = 7;
    EXPECT_EQ(QIVUserModeCropLines(r, 1, 3),
              (Lines{"Width: 1280", "Height: 480", "Horizontal start: 0", "Vertical start: 7"}));
    EXPECT_TRUE(QIVUserModeCropLines(r, 1, 2).empty());
    // Source 9 is outside the seven crop entries and must give no lines.
    r.Win1_Source = 9;
    EXPECT_TRUE(QIVUserModeCropLines(r, 0, 3).empty());
}

}  // namespace
}  // namespace kav::vp
