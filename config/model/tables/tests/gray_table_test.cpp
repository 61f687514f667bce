/*
 * Follows the gray table from its description to the bytes of the parameter block. BuildScanChText
 * turns a catalog node or the defaults into a channel record, and BuildRowOrderText spreads that
 * record's time slots over refresh groups as text. SplitGrayTable and ParseGrayTableLine read this
 * text back, so several tests check the writer through the reader. The last tests pack the split
 * lines, the OE times and the row order into a block with fixed offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/model/scan/tests/scan_fixture.h"
#include "config/model/screen/persistent.h"
#include "config/model/tables/gray_table_block.h"
#include "config/model/tables/scan_channel.h"

namespace kav::cfg {
namespace {

// An empty node selects the built-in twelve-bit defaults, so the row order tests need no catalog.
tag_Scan_CH DefaultScanCh() {
    tag_Scan_CH ch;
    std::string text;
    EXPECT_TRUE(BuildScanChText(pugi::xml_node(), ch, text));
    return ch;
}

TEST(ScanChannel, DefaultsGiveTheTwelveBitTextAndRecord) {
    tag_Scan_CH ch;
    // The old content must be gone afterwards: this text is replaced, whereas BuildRowOrderText
    // appends to its text.
    std::string text = "old";
    ASSERT_TRUE(BuildScanChText(pugi::xml_node(), ch, text));
    EXPECT_EQ(text,
              "Gray = 48\r\nBI_Table = {00,01,02,03,04,05,06,07,08,09,10,11}\r\n"
              "ST_TABLE = {01,01,01,01,01,01,02,04,04,08,08,16}\r\n"
              "OE_TABLE = {00,01,02,03,04,05,05,05,06,06,07,07}");
    // The slot total equals the sum of ST_TABLE: six ones, then 2 + 4 + 4 + 8 + 8 + 16, is 48.
    EXPECT_EQ(ch.max_T_num, 48u);
    EXPECT_EQ(ch.bit_vlaue, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ch.bit_T, (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 1, 2, 4, 4, 8, 8, 16}));
    EXPECT_EQ(ch.bit_OE, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 5, 5, 6, 6, 7, 7}));
}

TEST(ScanChannel, CatalogElementsReplaceTheDefaults) {
    pugi::xml_document doc;
    // Each element is replaced on its own, so the lists may end up with different lengths: two
    // slot counts here beside twelve OE codes.
    doc.load_string(
        "<HighRefresh><T_Num>4</T_Num><BI_Table>{00,01}</BI_Table>"
        "<ST_Table>{01,03}</ST_Table></HighRefresh>");
    tag_Scan_CH ch;
    std::string text;
    ASSERT_TRUE(BuildScanChText(doc.first_child(), ch, text));
    EXPECT_EQ(ch.max_T_num, 4u);
    EXPECT_EQ(ch.bit_T, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(ch.bit_OE.size(), 12u) << "the missing OE table takes its default";
}

TEST(ScanChannel, ParseNeedsFourLinesAndNumbers) {
    tag_Scan_CH ch;
    // Three lines are one too few, and this is reported by the result 0, while a line that holds
    // no number throws.
    EXPECT_EQ(ParseScanChText("Gray = 4\r\nBI_Table = {1}\r\nST_TABLE = {4}", ch), 0);
    // Blanks around names and numbers are ignored, and both 0x and $ mark a hexadecimal number.
    EXPECT_EQ(
        ParseScanChText(" Gray = 4 \r\n BI_Table = { 1 , 0x2 }\r\nST_TABLE = {4,$3}\r\nOE_TABLE = {7,1}", ch),
        1);
    EXPECT_EQ(ch.max_T_num, 4u);
    EXPECT_EQ(ch.bit_vlaue, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(ch.bit_T, (std::vector<std::uint32_t>{4, 3}));
    EXPECT_THROW(ParseScanChText("Gray = x\r\nB = 1\r\nS = 1\r\nO = 1", ch), EConvertError);
}

TEST(RowOrderText, FourGroupsHighBitFirst) {
    std::string text;
    BuildRowOrderText(4, DefaultScanCh(), text, true);
    std::vector<std::string> lines;
    ASSERT_EQ(SplitGrayTable(text, lines), 4);
    // Each entry is a bit and its OE code. The 48 slots make 12 columns in each of the 4 groups:
    // bit 11 has 16 slots and so fills 4 columns of every group, bits 10 and 9 with 8 slots fill 2
    // each, bits 8 and 7 with 4 slots fill 1 each. The remaining 8 slots share the last two
    // columns, which is why the groups differ there.
    const std::string first =
        "[11 - 07], [11 - 07], [11 - 07], [11 - 07], [10 - 07], [10 - 07], [09 - 06], [09 - 06], "
        "[08 - 06], [07 - 05], [06 - 05], [03 - 03];\r\n";
    EXPECT_EQ(text.substr(0, first.size()), first);
    // The last group ends without a semicolon and is followed by an empty line.
    const std::string tail = "[04 - 04], [00 - 00]\r\n\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    for (const auto& line : lines) {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint32_t> oe;
        EXPECT_EQ(ParseGrayTableLine(line, bytes, oe), 12);
    }
}

TEST(RowOrderText, LowBitFirstReversesEveryGroup) {
    std::string high;
    std::string low;
    BuildRowOrderText(4, DefaultScanCh(), high, true);
    BuildRowOrderText(4, DefaultScanCh(), low, false);
    std::vector<std::string> highLines;
    std::vector<std::string> lowLines;
    ASSERT_EQ(SplitGrayTable(high, highLines), 4);
    ASSERT_EQ(SplitGrayTable(low, lowLines), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> a;
        std::vector<std::uint8_t> b;
        std::vector<std::uint32_t> oe;
        ParseGrayTableLine(highLines[i], a, oe);
        ParseGrayTableLine(lowLines[i], b, oe);
        // Only the order within a group changes; each group keeps the same entries.
        std::reverse(b.begin(), b.end());
        EXPECT_EQ(a, b) << "group " << i;
    }
}

TEST(RowOrderText, EveryColumnButTheFirstHasASeparatorEvenWhenTheFirstIsEmpty) {
    // Three slots in two groups of two columns, low bit first: bit 1 (two slots) fills column 1 of
    // both groups, bit 0 (one slot) column 0 of the first; column 0 of the second stays empty.
    tag_Scan_CH scan;
    scan.max_T_num = 3;
    scan.bit_vlaue = {0, 1};
    scan.bit_T = {1, 2};
    scan.bit_OE = {0, 1};
    std::string text;
    BuildRowOrderText(2, scan, text, false);
    EXPECT_EQ(text, "[00 - 00], [01 - 01];\r\n, [01 - 01]\r\n\r\n");
    // The text reads back entry for entry.
    std::vector<std::string> lines;
    ASSERT_EQ(SplitGrayTable(text, lines), 2);
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> oe;
    EXPECT_EQ(ParseGrayTableLine(lines[0], bytes, oe), 2);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x11}));
    // The leading comma of the second group yields no entry, so the empty column is skipped on
    // reading. The byte list is replaced by each call.
    EXPECT_EQ(ParseGrayTableLine(lines[1], bytes, oe), 1);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{0x11});
}

TEST(RowOrderText, AppendsToTheCallersTextAndTreatsZeroGroupsAsOne) {
    std::string text = "x";
    BuildRowOrderText(0, DefaultScanCh(), text, true);
    ASSERT_EQ(text.front(), 'x');
    std::vector<std::string> lines;
    // The caller's leading x is cut off first because it is not part of the table. The single
    // group then holds all 48 slots.
    ASSERT_EQ(SplitGrayTable(text.substr(1), lines), 1);
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> oe;
    EXPECT_EQ(ParseGrayTableLine(lines[0], bytes, oe), 48);
}

TEST(GrayTable, SplitDropsOneTrailingSeparator) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Lines come back without blanks and with 0x rewritten as $. Text that is empty or only white
    // space gives no lines at all.
    const std::vector<Case> cases = {
        {"[01 - 02], [03 - 04];\r\n[05 - 06];\r\n", {"[01-02],[03-04]", "[05-06]"}},
        {"[01-02];[03-04]", {"[01-02]", "[03-04]"}},
        {"[0x0A-0x03]", {"[$0A-$03]"}},
        {"", {}},
        {"  \r\n ", {}},
    };
    for (const auto& c : cases) {
        // The stale entry shows that the list is cleared even when nothing is found.
        std::vector<std::string> lines = {"stale"};
        EXPECT_EQ(SplitGrayTable(c.text, lines), static_cast<int>(c.lines.size())) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(GrayTable, LineEntriesAndOEList) {
    std::vector<std::string> lines;
    ASSERT_EQ(SplitGrayTable("[11-07], [0x0A-0x03], [2]", lines), 1);
    std::vector<std::uint8_t> bytes;
    // The OE list collects distinct codes across calls: 3 is already there and is not added again,
    // then 7 and 0 follow in order of appearance.
    std::vector<std::uint32_t> oe = {3};
    EXPECT_EQ(ParseGrayTableLine(lines[0], bytes, oe), 3);
    // A byte holds the bit in its high half and the OE code in its low half, so 11-07 becomes
    // 0xB7. An entry without a dash gets OE code 0.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xB7, 0xA3, 0x20}));
    EXPECT_EQ(oe, (std::vector<std::uint32_t>{3, 7, 0}));
    EXPECT_THROW(ParseGrayTableLine("[a-1]", bytes, oe), EConvertError);
}

TEST(GrayTable, FillBlockCountsGroupsAndEntries) {
    const std::vector<std::string> lines = {"[11-07],[10-02]", "[01-05]", "[00-00],[02-01],[03-04]"};
    std::uint32_t total = 0;
    std::uint32_t maxOE = 0;
    const THRParamBlock block = FillGrayTableBlock(lines, total, maxOE);
    EXPECT_EQ(total, 6u);
    EXPECT_EQ(maxOE, 7u);
    // Byte 0 holds the number of groups, the bytes from 128 the entry count of each group, and the
    // bytes from 384 the entries of all groups without gaps.
    EXPECT_EQ(block[0], 3);
    EXPECT_EQ(block[128], 2);
    EXPECT_EQ(block[129], 1);
    EXPECT_EQ(block[130], 3);
    const std::vector<std::uint8_t> entries(block.begin() + 384, block.begin() + 390);
    EXPECT_EQ(entries, (std::vector<std::uint8_t>{0xB7, 0xA2, 0x15, 0x00, 0x21, 0x34}));
    EXPECT_EQ(block[390], 0);
    // The nines show that both totals are reset for an empty table.
    std::uint32_t emptyTotal = 9;
    std::uint32_t emptyMax = 9;
    const THRParamBlock empty = FillGrayTableBlock({}, emptyTotal, emptyMax);
    EXPECT_EQ(emptyTotal, 0u);
    EXPECT_EQ(emptyMax, 0u);
    EXPECT_EQ(empty, THRParamBlock{});
}

TEST(GrayTable, OETimesDoubleFromTheUnit) {
    TOETimeTable table{};
    EXPECT_EQ(BuildOETimeTable(table, 10.3), 16);
    EXPECT_EQ(table[0], 10u);
    EXPECT_EQ(table[1], 20u);
    // Each time is truncated from the unit itself and not from the previous time: 10.3 x 8 is 82.4
    // and gives 82, where doubling the truncated 10 would give 80.
    EXPECT_EQ(table[3], 82u);
    EXPECT_EQ(table[15], 337510u);  // trunc(10.3 x 32768)
    const std::vector<std::string> lines = {"[11-07],[10-02]", "[01-00]"};
    // The sum takes one time for each entry, chosen by its OE code; the bit number plays no part.
    EXPECT_EQ(SumOETimes(lines, table), table[7] + table[2] + table[0]);
}

TEST(GrayTable, ParameterBlockAndTwin) {
    ScanJson scan = test::MakeScan(4);
    for (int i = 0; i < 4; ++i)
        scan["ROW_TABLE"][i]["Row_Ord"] = 10 + i;
    const std::vector<std::string> lines = {"[11-07]", "[03-01]"};
    for (bool reverse : {false, true}) {
        THRParamBlock block{};
        THRParamBlock twin{};
        ASSERT_EQ(BuildHRParamBlock(scan, lines, reverse, 2.5, twin, block), 640);
        EXPECT_EQ(block[0], 2);
        // OE time 7 = trunc(2.5 x 128) = 320, little-endian at 16 + 4 x 7.
        EXPECT_EQ(block[16 + 28], 0x40);
        EXPECT_EQ(block[16 + 29], 0x01);
        EXPECT_EQ(block[16], 2);
        for (int i = 0; i < 4; ++i) {
            // The row order starts at 256 with one byte per scan line. Reversing reads Row_Ord
            // from the last row to the first, while the twin holds the plain row numbers in both
            // cases.
            EXPECT_EQ(block[256 + i], reverse ? 13 - i : 10 + i);
            EXPECT_EQ(twin[256 + i], i);
        }
        EXPECT_EQ(block[260], 0);
        EXPECT_EQ(block[384], 0xB7);
        EXPECT_EQ(block[385], 0x31);
        // The twin differs from the block only in the bytes from 256 to 383.
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 256, twin.begin()));
        EXPECT_TRUE(std::equal(block.begin() + 384, block.end(), twin.begin() + 384));
    }
}

}  // namespace
}  // namespace kav::cfg
