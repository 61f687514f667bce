/*
 * Checks exact byte values, size limits and JSON layouts produced by the encoding helpers. The
 * mux, checksum and gray-scale checks each run one parameterised body over a table of cases, so a
 * new case needs only another table row. The flash and scan-table tests build a whole result and
 * compare its bytes, keys or entries in order, which pins the layout as well as the values. The
 * tests share no state and can run in any order.
 */
#include "config/link/frame/encoding_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

struct MuxCase {
    uint8_t r, g, b, expected;
};

class PackRgbMuxTest : public ::testing::TestWithParam<MuxCase> {};

// Red sits in bits 0-1, green in bits 2-3 and blue in bits 4-5: 0, 1, 2 gives 0x04 | 0x20 = 0x24.
// Inputs are cut to their low two bits, so 5 packs as 1 and a blue of 7 gives 0x30 without
// spilling into higher bits.
TEST_P(PackRgbMuxTest, PacksTwoBitsEach) {
    const auto& c = GetParam();
    EXPECT_EQ(PackRgbMux(c.r, c.g, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackRgbMuxTest,
                         ::testing::Values(MuxCase{0, 1, 2, 0x24}, MuxCase{5, 0, 0, 0x01},
                                           MuxCase{3, 3, 3, 0x3F}, MuxCase{4, 8, 12, 0x00},
                                           MuxCase{0, 0, 7, 0x30}));

// The block is the address and then the data length, each as four bytes with the lowest first,
// followed by the data: 8 + 3 = 11 bytes here.
TEST(EncodingHelpersTest, FlashWriteBlockLayout) {
    const Bytes data = {0xDE, 0xAD, 0xBE};
    const auto block = BuildFlashWriteBlock(0x12345, data);
    EXPECT_EQ(block, (Bytes{0x45, 0x23, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0xDE, 0xAD, 0xBE}));
    EXPECT_EQ(block.size(), 11u);
}

TEST(EncodingHelpersTest, FlashWriteBlockLimits) {
    const Bytes largest(kFlashWriteMaxData, 0x7E);
    const auto block = BuildFlashWriteBlock(0xFFFFFFFF, largest);
    // Stops the test on a wrong size, since the next check reads eight bytes through iterators.
    ASSERT_EQ(block.size(), 4096u);
    // The length field counts the data without the 8-byte header: 4096 - 8 = 4088 = 0xFF8, stored
    // as F8 0F 00 00.
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xF8, 0x0F, 0x00, 0x00}));
    // One byte over the limit yields an empty block rather than a truncated one, while empty data
    // still yields a full header with length 0.
    EXPECT_TRUE(BuildFlashWriteBlock(0, Bytes(kFlashWriteMaxData + 1, 0)).empty());
    EXPECT_EQ(BuildFlashWriteBlock(0x10, {}), (Bytes{0x10, 0, 0, 0, 0, 0, 0, 0}));
}

struct XorCase {
    std::size_t count;
    uint8_t value;
    uint8_t expected;
};

class XorChecksumTest : public ::testing::TestWithParam<XorCase> {};

// Equal bytes cancel in pairs, so 28 copies of 0x11 give 0 and 27 leave 0x11; no bytes at all give
// 0.
TEST_P(XorChecksumTest, XorOfRepeatedByte) {
    const auto& c = GetParam();
    EXPECT_EQ(XorChecksum(Bytes(c.count, c.value)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, XorChecksumTest,
                         ::testing::Values(XorCase{28, 0x11, 0x00}, XorCase{27, 0x11, 0x11},
                                           XorCase{0, 0x11, 0x00}, XorCase{1, 0xA5, 0xA5}));

struct GrayCase {
    int mode;
    int modelGray;
    std::optional<uint8_t> expected;
};

class PwmGrayScaleTest : public ::testing::TestWithParam<GrayCase> {};

// Where a mode yields a value it is held to 10..16, so 8 becomes 10 and 20 becomes 16. Other modes
// yield no value even for a gray inside that range, which the comparison with nullopt keeps
// distinct from a result of 0.
TEST_P(PwmGrayScaleTest, ClampsForModelModes) {
    const auto& c = GetParam();
    EXPECT_EQ(PwmGrayScaleHR(c.mode, c.modelGray), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PwmGrayScaleTest,
                         ::testing::Values(GrayCase{1, 14, 14}, GrayCase{2, 8, 10}, GrayCase{19, 20, 16},
                                           GrayCase{11, 16, 16}, GrayCase{6, 10, 10},
                                           GrayCase{4, 14, std::nullopt}, GrayCase{5, 12, std::nullopt},
                                           GrayCase{12, 13, std::nullopt}, GrayCase{17, 13, std::nullopt},
                                           GrayCase{0, 13, std::nullopt}));

TEST(DefaultScanJsonTest, WideFixedLengthTables) {
    const auto json = BuildDefaultScanJson(false, true, 16, 1, 0);
    // The size must hold before entry 1023 is read, because indexing past the end of a const JSON
    // array is undefined.
    ASSERT_EQ(json["SCAN_TABLEYQ"].size(), 1024u);
    EXPECT_EQ(json["SCAN_TABLEYQ"][0]["ScanYQ_Pos"], 1);
    EXPECT_EQ(json["SCAN_TABLEYQ"][1023]["ScanYQ_Pos"], 1024);
    ASSERT_EQ(json["SCAN_TABLE"].size(), 16u * 64u);
    EXPECT_EQ(json["SCAN_TABLE"][0]["Scan_Pos"], 1);
    EXPECT_EQ(json["SCAN_TABLE"][63]["Scan_Pos"], 64);
    EXPECT_EQ(json["SCAN_TABLE"][64]["Scan_Pos"], 1);  // restarts on every row
    ASSERT_EQ(json["ROW_TABLE"].size(), 16u);
    // Row orders count from 0, unlike the scan positions, which count from 1.
    for (int j = 0; j < 16; ++j)
        EXPECT_EQ(json["ROW_TABLE"][j]["Row_Ord"], j);
    // Checked apart from emptiness because a JSON null also reports itself as empty.
    EXPECT_TRUE(json["EMPTY_TABLE"].is_array());
    EXPECT_TRUE(json["EMPTY_TABLE"].empty());
}

// With both flags flipped, each of the 16 rows has 16 scan entries instead of 64, and the module
// width follows.
TEST(DefaultScanJsonTest, NarrowVariableLength) {
    const auto json = BuildDefaultScanJson(true, false, 16, 0, 2);
    EXPECT_EQ(json["SCAN_TABLEYQ"].size(), 256u);
    EXPECT_EQ(json["SCAN_TABLE"].size(), 16u * 16u);
    EXPECT_EQ(json["MPARA"][0]["M_Width"], 16);
}

TEST(DefaultScanJsonTest, ModuleParametersInOrder) {
    const auto json = BuildDefaultScanJson(false, true, 8, 3, 2);
    ASSERT_EQ(json["MPARA"].size(), 1u);
    const auto& m = json["MPARA"][0];
    // An ordered list, since key order is part of the check. The last two arguments differ so that
    // a swap would show: 3 lands in RouteSeq and 2 in ModuleType.
    const std::vector<std::pair<std::string, nlohmann::ordered_json>> expected = {
        {"Scan", 8},       {"Conf_Num", 0},    {"ScanName", ""},   {"ModuleType", 2}, {"Chip_ID", 0},
        {"Reserved0", 0},  {"Chip_ID_Ord", 0}, {"Special_Tag", 0}, {"OE", 0},         {"DA", 1},
        {"Decode", 1},     {"RouteSeq", 3},    {"Fold_Num", 1},    {"M_Width", 64},   {"Reserved1", 0},
        {"M_Height", 8},   {"Reserved2", 0},   {"Empty_Count", 0}, {"ETABLE_LEN", 0}, {"RowsPerChn", 8},
        {"Red_MUX", 0},    {"Green_MUX", 1},   {"Blue_MUX", 2},    {"Black_MUX", 3},  {"Rec_Width", 128},
        {"Rec_Height", 64}};
    // Keeps the loop below from indexing past the end of the expected list.
    ASSERT_EQ(m.size(), expected.size());
    std::size_t i = 0;
    for (auto it = m.begin(); it != m.end(); ++it, ++i) {
        EXPECT_EQ(it.key(), expected[i].first);
        EXPECT_EQ(it.value(), expected[i].second) << it.key();
    }
    // Top-level arrays in their fixed order.
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"MPARA", "SCAN_TABLE", "SCAN_TABLEYQ", "ROW_TABLE", "EMPTY_TABLE"}));
}

}  // namespace
}  // namespace kav::link
