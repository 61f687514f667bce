/*
 * Pins the shared text, date, colour and list helpers to fixed results. The table-driven tests run
 * each input through one function and print it on a mismatch, so one bad row does not hide the
 * next. GUIDs and the program's own version have no value known in advance, so those checks look
 * at the form instead.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "player/foundation/shared/color_text.h"
#include "player/foundation/shared/flash_text_types.h"
#include "player/foundation/shared/guid_string.h"
#include "player/foundation/shared/half_width.h"
#include "player/foundation/shared/month_days.h"
#include "player/foundation/shared/text_split.h"
#include "player/foundation/shared/version_text.h"

namespace kav::foundation {
namespace {

TEST(NewGuidString, GivesFreshRegistryTextEachCall) {
    const std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // This text does not match the pattern, so a call that leaves it unchanged fails the test.
        std::string id = "unchanged";
        NewGuidString(id);
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        // insert reports false for a value already in the set, so a repeated id ends the test.
        ASSERT_TRUE(seen.insert(id).second) << id;
    }
}

struct SplitCase {
    std::string text;
    std::string delimiter;
    std::vector<std::string> parts;
};

// A delimiter ends a part rather than standing between two: ",," gives two empty parts, not three,
// and an empty text gives none. The "^^" rows check that a longer delimiter is matched as a whole.
TEST(SplitToStringList, KeepsInnerEmptyPartsAndDropsAnEmptyTail) {
    const SplitCase cases[] = {
        {"a,,b,", ",", {"a", "", "b"}},
        {"a,b", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {",,", ",", {"", ""}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {"1^^2^^3", "^^", {"1", "2", "3"}},
        {"x^^", "^^", {"x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitToStringList(c.text, c.delimiter), c.parts) << c.text;
    }
}

struct DayCase {
    int year, month, day;
    bool fits;
    int outDay;
};

// Reaches the leap rule through the clamp: February 2100 ends on 28, February 2000 on 29. With a
// zero input the day comes back unclamped, and month 13 is measured like February.
TEST(CheckDayOfMonth, ClampsToTheMonthsLastDay) {
    const DayCase cases[] = {
        {2024, 2, 30, false, 29}, {2100, 2, 29, false, 28}, {2000, 2, 29, true, 29},
        {2023, 2, 29, false, 28}, {2024, 2, 29, true, 29},  {2023, 4, 31, false, 30},
        {2023, 4, 30, true, 30},  {2023, 1, 31, true, 31},  {2023, 12, 32, false, 31},
        {2023, 9, 31, false, 30}, {0, 1, 1, false, 1},      {2023, 0, 5, false, 5},
        {2023, 3, 0, false, 0},   {2024, 13, 29, true, 29}, {2023, 13, 29, false, 28},
    };
    for (const auto& c : cases) {
        // No row expects -1, so an outDay that was never set would show up.
        int out = -1;
        EXPECT_EQ(CheckDayOfMonth(c.year, c.month, c.day, out), c.fits)
            << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(out, c.outDay) << c.year << "-" << c.month << "-" << c.day;
    }
}

// U+FF00 and U+FF5F, just outside the range, fix both its ends. The cut sequence checks that
// trailing bytes are not lost.
TEST(FullWidthToHalfWidth, ConvertsOnlyTheFullWidthBlock) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\x91", "AB1"},                 // ＡＢ１
        {"\xE3\x80\x80", " "},                                           // ideographic space
        {"\xEF\xBC\x81", "!"},                                           // U+FF01, first of the block
        {"\xEF\xBD\x9E", "~"},                                           // U+FF5E, last of the block
        {"\xEF\xBD\x9F", "\xEF\xBD\x9F"},                                // U+FF5F stays
        {"\xEF\xBC\x80", "\xEF\xBC\x80"},                                // U+FF00 stays
        {"\xE6\x99\xB4 12\xE2\x84\x83", "\xE6\x99\xB4 12\xE2\x84\x83"},  // 晴 12℃ unchanged
        {"ab\xEF\xBC", "ab\xEF\xBC"},                                    // cut sequence kept as it is
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FullWidthToHalfWidth(in), out) << in;
}

// Red sits in the lowest byte: 0x123456 has red 0x56, green 0x34 and blue 0x12, which gives
// "563412". The 0xAB row shows that the bits above the lower 24 do not count.
TEST(ColorToHexRGB, TurnsBlueGreenRedIntoRedGreenBlueText) {
    const std::pair<uint32_t, std::string> cases[] = {
        {0x0000FF, "FF0000"},   {0xFF0000, "0000FF"}, {0x00FF00, "00FF00"}, {0x123456, "563412"},
        {0xAB123456, "563412"}, {0, "000000"},        {0x0A0B0C, "0C0B0A"},
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(ColorToHexRGB(color), text) << std::hex << color;
}

// Samples both ends and places between them, so an inserted or dropped name that shifts the others
// is noticed.
TEST(FlashEffectNames, HoldsTheSeventyThreeEffectsInMovieOrder) {
    auto names = FlashEffectNames();
    ASSERT_EQ(names.size(), 73u);
    EXPECT_EQ(names[0], "FW_3d");
    EXPECT_EQ(names[5], "FW_pour appear under");
    EXPECT_EQ(names[28], "FW_fade");
    EXPECT_EQ(names[69], "FW_foleing show");
    EXPECT_EQ(names[72], "FW_hit");
    // A set drops duplicates, so 73 remaining names means that none occurs twice.
    std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 73u);
}

TEST(VersionText, JoinsFourNumbersWithDots) {
    EXPECT_EQ(FormatVersionText(3, 1, 20, 456), "3.1.20.456");
    EXPECT_EQ(FormatVersionText(0, 0, 0, 0), "0.0.0.0");
    EXPECT_TRUE(std::regex_match(GetExeVersionText(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")));
}

}  // namespace
}  // namespace kav::foundation
