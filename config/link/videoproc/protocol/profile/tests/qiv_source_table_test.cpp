/*
 * Checks the per-kind source tables and the lists that BuildQIVSourceList makes from a kind and a
 * row of source codes. A code is an index into the table of its kind, and a list holds names and
 * image numbers in the order of the codes, plus two bit masks. The cases cover full lists, codes
 * past the end of a table, an empty request and more sources than a mask has bits.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/profile/qiv_source_table.h"

namespace kav::vp {
namespace {

TEST(QIVSourceTableTest, TablesHaveTheirSizes) {
    EXPECT_EQ(QIVSourceTable(0).size(), 6u);
    EXPECT_EQ(QIVSourceTable(1).size(), 7u);
    EXPECT_EQ(QIVSourceTable(2).size(), 7u);
    EXPECT_EQ(QIVSourceTable(3).size(), 10u);
    EXPECT_TRUE(QIVSourceTable(4).empty());
}

TEST(QIVSourceTableTest, ListsCarryNamesKindsAndMasks) {
    // Bit n of a mask belongs to position n of the list, not to code n: kind 2 with codes 5, 6, 4
    // gives EXT, VGA, DVI, so EDID mask 0b101 marks EXT and DVI.
    struct Case {
        uint16_t kind;
        std::vector<uint16_t> codes;
        std::vector<std::string> names;
        std::vector<uint16_t> images;
        uint16_t edidMask;
        uint16_t cropMask;
    };
    const Case cases[] = {
        {3,
         {2, 3, 4, 5, 6, 7, 9},
         {"HDMI1", "HDMI2", "DVI", "EXT", "VGA", "CV", "USB"},
         {1, 1, 2, 5, 3, 4, 6},
         0b0001111,
         0b0010111},
        {1,
         {0, 1, 2, 3, 4, 5, 6},
         {"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"},
         {0, 0, 1, 1, 2, 2, 3},
         0b0111111,
         0b1111111},
        {2, {5, 6, 4}, {"EXT", "VGA", "DVI"}, {5, 3, 2}, 0b101, 0b111},
        // Generation 0 has no EDID or crop masks.
        {0, {0, 1, 3, 4}, {"DVI", "HDMI", "CV1", "CV2"}, {2, 1, 4, 4}, 0, 0},
    };
    for (const Case& c : cases) {
        TQIVSourceList list;
        ASSERT_TRUE(BuildQIVSourceList(c.kind, c.codes, list)) << c.kind;
        EXPECT_EQ(list.count, c.codes.size());
        EXPECT_EQ(list.nameArray, c.names) << c.kind;
        EXPECT_EQ(list.imageArray, c.images) << c.kind;
        EXPECT_EQ(list.edidMask, c.edidMask) << c.kind;
        EXPECT_EQ(list.cropMask, c.cropMask) << c.kind;
    }
}

TEST(QIVSourceTableTest, CodesBeyondTheTableStopTheList) {
    struct Case {
        uint16_t kind;
        std::vector<uint16_t> codes;
        std::vector<std::string> names;  // what was filled before the failure
    };
    // The failing codes for kinds 0 to 3 equal their table sizes, the first invalid index. In the
    // first case code 1 is valid but follows the bad 6, so its name stays empty while the count is
    // still 3.
    const Case cases[] = {
        {0, {0, 6, 1}, {"DVI", "", ""}}, {1, {7}, {""}}, {2, {1, 7}, {"DP2", ""}},
        {3, {9, 10}, {"USB", ""}},       {5, {0}, {""}},  // unknown kind
    };
    for (const Case& c : cases) {
        TQIVSourceList list;
        EXPECT_FALSE(BuildQIVSourceList(c.kind, c.codes, list)) << c.kind;
        EXPECT_EQ(list.count, c.codes.size());
        EXPECT_EQ(list.nameArray, c.names) << c.kind;
    }
    TQIVSourceList empty;
    // A request without codes counts as a failure, even for a known kind.
    EXPECT_FALSE(BuildQIVSourceList(1, {}, empty));
    EXPECT_EQ(empty.count, 0);
}

TEST(QIVSourceTableTest, MasksHoldSixteenSources) {
    std::vector<uint16_t> codes(18, 2);  // eighteen HDMI1 inputs
    TQIVSourceList list;
    ASSERT_TRUE(BuildQIVSourceList(1, codes, list));
    // Repeated codes each take a place of their own. Positions 16 and 17 are listed but have no
    // mask bit.
    EXPECT_EQ(list.count, 18);
    EXPECT_EQ(list.edidMask, 0xFFFF);
    EXPECT_EQ(list.cropMask, 0xFFFF);
}

}  // namespace
}  // namespace kav::vp
