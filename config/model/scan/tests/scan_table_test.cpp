/*
 * Compares whole scan tables with values worked out by hand. The parameterized test takes a scan
 * count, a gray depth and a refresh factor, and checks the split, the plane sequence and the first
 * rows before it tests rules that hold for every row. Separate tests cover the plain order of
 * refresh factor 1, the limit on the number of rows and the factor of each display mode.
 */
#include "config/model/scan/scan_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

#include "config/model/common/enums.h"

namespace kav::cfg {
namespace {

// bitTable always has its full capacity, so just the first bitTableLen entries belong to the
// sequence.
std::vector<int> BitSequence(const TScanTable& t) {
    return {t.bitTable.begin(), t.bitTable.begin() + t.bitTableLen};
}

using Row = std::tuple<int, int, int>;
// Turns a row into a tuple, which can be compared with EXPECT_EQ as a whole.
Row R(const tag_ScanTableRow& r) {
    return {r.abcde, r.bit, r.oe};
}

struct TableCase {
    const char* name;
    std::uint32_t scan, bits, refresh;
    std::uint32_t bitSplit;
    std::int64_t fmax;
    std::vector<int> sequence;
    std::uint32_t rows;
    std::vector<Row> firstRows;
};

// For 16 scan rows the limit is 512 / 16 = 32. At 12 bits count(8) = 8 + 1 + 2 + 4 + 8 = 23 is the
// first below it; at 16 bits it is count(12) = 12 + 15 = 27. The row count is 16 * 27 = 432 with
// refresh 4, but 16 * 12 = 192 with refresh 1, which doesn't use the sequence.
const TableCase kTables[] = {
    {"scan16_bits12_refresh1",
     16,
     12,
     1,
     8,
     23,
     {9, 11, 0, 10, 8, 11, 1, 7, 11, 10, 2, 11, 9, 6, 11, 10, 3, 11, 5, 11, 10, 4, 11},
     192,
     {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}}},
    {"scan16_bits16_refresh4",
     16,
     16,
     4,
     12,
     27,
     {13, 15, 0, 14, 12, 15, 1, 11, 15, 2, 14, 10, 15, 3, 13, 15, 9, 14, 4, 15, 8, 5, 15, 14, 7, 15, 6},
     432,
     {{0, 13, 12}, {0, 15, 12}, {0, 0, 0}}},
    // 512 div 32 = 16: count(7) = 7 + 1 + 2 + 4 + 8 + 16 = 38, count(8) = 23, ... count(10) = 10 + 1 + 2
    // = 13.
    {"scan32_bits12_refresh3",
     32,
     12,
     3,
     10,
     13,
     {11, 0, 10, 1, 9, 2, 8, 11, 3, 7, 4, 6, 5},
     416,
     {{0, 11, 10}, {0, 0, 0}, {0, 10, 10}}},
};

class ScanTableCase : public ::testing::TestWithParam<TableCase> {};

TEST_P(ScanTableCase, BitSequenceAndRows) {
    const auto& c = GetParam();
    const TScanTable t(c.scan, c.bits, c.refresh);
    EXPECT_EQ(t.bitSplit, c.bitSplit);
    EXPECT_EQ(t.Fmax, c.fmax);
    EXPECT_EQ(BitSequence(t), c.sequence);
    // Ends the test on a mismatch, as the loops below index by these counts.
    ASSERT_EQ(t.stableLen, c.rows);
    EXPECT_EQ(t.stable.size(), TScanTable::ScanTableDepth);
    for (std::size_t i = 0; i < c.firstRows.size(); ++i)
        EXPECT_EQ(R(t.stable[i]), c.firstRows[i]) << i;

    // Every scan row carries the whole bit sequence, and oe is the plane capped at the split.
    std::vector<int> perRow(c.scan, 0);
    for (std::uint32_t i = 0; i < t.stableLen; ++i) {
        const auto& row = t.stable[i];
        // Guards the index into perRow on the next line.
        ASSERT_LT(row.abcde, c.scan);
        ++perRow[row.abcde];
        // Refresh factor 1 writes the plane itself as oe, so no cap is expected there.
        EXPECT_EQ(row.oe, std::min<int>(row.bit, static_cast<int>(c.refresh == 1 ? row.bit : t.bitSplit)));
    }
    // Multiplying back demands the same share for each scan row, for example 432 / 16 = 27.
    for (int count : perRow)
        EXPECT_EQ(count * static_cast<int>(c.scan), static_cast<int>(c.rows));
}

INSTANTIATE_TEST_SUITE_P(ScanTable, ScanTableCase, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// Small enough to list in full: 4 scan rows of 3 planes, with the plane counting fastest.
TEST(ScanTable, RefreshOneListsEveryBitOfEveryRowInOrder) {
    const TScanTable t(4, 3, 1);
    const std::vector<Row> expected = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {1, 0, 0}, {1, 1, 1}, {1, 2, 2},
                                       {2, 0, 0}, {2, 1, 1}, {2, 2, 2}, {3, 0, 0}, {3, 1, 1}, {3, 2, 2}};
    ASSERT_EQ(t.stableLen, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(R(t.stable[i]), expected[i]) << i;
}

// The pair marks the boundary: 32 * 16 = 512 rows just fit, while 32 * 17 = 544 do not.
TEST(ScanTable, RowsBeyondTheDepthAreRefused) {
    EXPECT_NO_THROW(TScanTable(32, 16, 1));  // exactly 512 rows
    EXPECT_THROW(TScanTable(32, 17, 1), std::out_of_range);
    EXPECT_THROW(TScanTable(64, 12, 3), std::out_of_range);
}

TEST(ScanTable, RefreshFactorOfDisplayModes) {
    // 3 and -1 match no named mode and take the default.
    const std::pair<int, std::uint32_t> cases[] = {
        {Display_Video, 6}, {Display_Recommended, 3}, {Display_Text, 1}, {3, 4}, {-1, 4}};
    for (auto [mode, factor] : cases)
        EXPECT_EQ(DisplayModeRefreshFactor(mode), factor) << mode;
}

}  // namespace
}  // namespace kav::cfg
