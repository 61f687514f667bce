// The console's texts: hex bytes, list entries, destinations, dump text and the key filter.
#include "config/link/debugsend/debug_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// A single digit is a whole byte, and extra blanks are skipped. One bad piece voids the text: "01
// g2" gives nothing, not the byte 0x01.
TEST(DebugTextTest, HexPiecesBecomeBytes) {
    EXPECT_EQ(ParseDebugBytes("01 A0 ff"), Bytes({0x01, 0xA0, 0xFF}));
    EXPECT_EQ(ParseDebugBytes("  7  "), Bytes({0x07}));
    EXPECT_FALSE(ParseDebugBytes(""));
    EXPECT_FALSE(ParseDebugBytes("   "));
    EXPECT_FALSE(ParseDebugBytes("01 g2"));
}

TEST(DebugTextTest, ListEntriesNeedALength) {
    const auto entries = ParseDebugList("1000,10;2000");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].address, 0x1000u);
    EXPECT_EQ(entries[0].length, 0x10u);
    EXPECT_EQ(entries[0].addressText, "1000");
    // The line break after ";" must vanish before the split, or it would become part of the second
    // address and make it unreadable as hex.
    const auto two = ParseDebugList("0000000,200;\r\n04000000,200");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].address, 0x04000000u);
    EXPECT_EQ(two[1].length, 0x200u);
    EXPECT_TRUE(ParseDebugList("../x,10").empty()) << "an address that is not hex names no file";
}

// Class 0 ignores port 3 and field 5, the broadcast kinds ignore the field, and class 3 falls back
// to the 0x1234 passed as the current destination.
TEST(DebugTextTest, Destinations) {
    struct Case {
        uint8_t cls, port;
        TDebugAddressing kind;
        uint16_t field, expected;
    };
    for (const Case& c :
         {Case{0, 3, TDebugAddressing::Single, 5, 0xF000},
          Case{1, 2, TDebugAddressing::BroadcastNew, 0, 0x2000 + 4095},
          Case{1, 1, TDebugAddressing::Broadcast, 0, 0x1000 + 4094},
          Case{1, 0, TDebugAddressing::Single, 7, 7}, Case{3, 0, TDebugAddressing::Single, 7, 0x1234}}) {
        TDebugConsoleFields f;
        f.controllerClass = c.cls;
        f.port = c.port;
        f.addressing = c.kind;
        f.destination = c.field;
        EXPECT_EQ(DebugDestination(f, 0x1234), c.expected);
    }
}

TEST(DebugTextTest, DumpWritesOneUnitPerLine) {
    Bytes bytes(2048);
    // The values start again at 0 after 255; the first four bytes, 0 to 3, make the units 0x0100
    // and 0x0302.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    const std::string two = DumpUnitsText(bytes, 2);
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 1024);
    EXPECT_EQ(two.substr(0, 12), "0100,\n0302,\n");
    // The fifth byte fills no unit and leaves no line.
    EXPECT_EQ(DumpUnitsText(Bytes{1, 2, 3, 4, 5}, 4), "04030201,\n");
    EXPECT_EQ(DumpUnitsText(bytes, 3), "");
}

TEST(DebugTextTest, DataFieldKeys) {
    for (char32_t key : {U'0', U'A', U',', U'f', U';', U' ', char32_t{8}, char32_t{13}})
        EXPECT_TRUE(IsDebugDataKey(key));
    // The last key lies above 0x7F and is refused before it is narrowed to a char.
    for (char32_t key : {U'g', U'G', U'-', U'x', U'中'})
        EXPECT_FALSE(IsDebugDataKey(key));
}

// The exact comparisons hold only while win::_ hands back the text it was given.
TEST(DebugTextTest, DataLabels) {
    EXPECT_EQ(DebugDataLabel(0x82), "Data");
    EXPECT_NE(DebugDataLabel(0xFE)->find("0000000,200;04000000,200"), std::string::npos);
    EXPECT_EQ(DebugDataLabel(0x61), "Data(Hex  eg: 00 11 22 AA BB CC)");
    EXPECT_FALSE(DebugDataLabel(0x10));
}

}  // namespace
}  // namespace kav::link
