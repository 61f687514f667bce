/*
 * Checks the row packet routines against literal bytes and hand-worked sizes. The plan tests start
 * from a picture size and packet limits and compare packet lengths, padding and batch bytes, while
 * a second table holds inputs that must throw. The remaining tests cover the control frames,
 * writing a header and reading it back, and the BGRA to RGB conversion that yields 3-byte pixels.
 * Nothing is shared between tests, so they can run in any order.
 */
#include "common/rowpacket/row_packet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kav::common {
namespace {

struct PlanCase {
    std::int32_t width;
    std::int32_t rows;
    std::int32_t maxLength;
    std::int32_t minLength;
    // Packet lengths across one row, header included and before padding: 24 header bytes plus 3
    // per pixel, so 17 pixels give 75.
    std::vector<std::int32_t> lengths;
    // Zeros needed after the last packet of a row cut into several. A row that fits one packet
    // expects 0 here even when it is short, as the 54-byte case with a minimum of 64 shows.
    std::size_t padding;
    // Batch size for all rows: each packet counts as its length, raised to the minimum, plus 16
    // bytes, and 94 more are added once.
    std::int64_t queueBytes;
};

class PlanRowPacketsTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanRowPacketsTest, CutsRowsIntoPacketsAndSizesTheBatch) {
    const PlanCase& c = GetParam();
    const RowPacketPlan plan = PlanRowPackets(c.width, c.rows, c.maxLength, c.minLength);
    EXPECT_EQ(plan.gibit_width, c.width);
    EXPECT_EQ(plan.gibit_height, c.rows);
    EXPECT_EQ(plan.gibit_Packetsplitterlen, c.lengths);
    EXPECT_EQ(plan.gibit_splitterPacks, static_cast<std::int32_t>(c.lengths.size()));
    // The padding is held as a ready vector of zeros, so both its length and its content are
    // compared.
    EXPECT_EQ(plan.gibit_null_value, std::vector<std::uint8_t>(c.padding, 0));
    EXPECT_EQ(plan.gibit_SqueueLen, c.queueBytes);
    // The plan's total exceeds the row packets by a fixed 94 bytes, which equals a 78-byte control
    // frame plus the 16 counted per packet.
    EXPECT_EQ(plan.gibit_SqueueLen - 94, RowPacketsQueueBytes(plan, c.minLength));
}

// A 1500-byte maximum leaves (1500 - 24) / 3 = 492 pixels per packet. Widths 492 and 493 sit on
// either side of the point where a second packet appears. Zero rows still give a row layout (324 =
// 24 + 100 * 3), but the batch shrinks to the fixed 94 bytes.
INSTANTIATE_TEST_SUITE_P(
    All, PlanRowPacketsTest,
    ::testing::Values(
        // 1920 pixels: 492, 492, 492 and 444 pixels.
        PlanCase{1920, 1080, 1500, 64, {1500, 1500, 1500, 1356}, 0, 1080LL * (3 * 1516 + 1372) + 94},
        PlanCase{984, 2, 1500, 64, {1500, 1500}, 0, 2 * 2 * 1516 + 94},
        // A narrow row is one packet, counted in the batch at the minimum length.
        PlanCase{10, 3, 1500, 64, {54}, 0, 3 * (64 + 16) + 94},
        PlanCase{17, 1, 1500, 78, {75}, 0, 78 + 16 + 94}, PlanCase{492, 1, 1500, 64, {1500}, 0, 1516 + 94},
        // One pixel more: a 27-byte packet padded by 37 zeros.
        PlanCase{493, 1, 1500, 64, {1500, 27}, 37, 1516 + 80 + 94},
        PlanCase{512, 4, 1500, 64, {1500, 84}, 0, 4 * (1516 + 100) + 94},
        PlanCase{500, 1, 1500, 78, {1500, 48}, 30, 1516 + 94 + 94},
        // The smallest maximum carries one pixel per packet.
        PlanCase{3, 1, 27, 0, {27, 27, 27}, 0, 3 * 43 + 94}, PlanCase{100, 0, 1500, 64, {324}, 0, 94}));

struct BadPlanCase {
    std::int32_t width;
    std::int32_t rows;
    std::int32_t maxLength;
};

class PlanRowPacketsRejectsTest : public ::testing::TestWithParam<BadPlanCase> {};

TEST_P(PlanRowPacketsRejectsTest, RefusesPlansThatCannotBeEncoded) {
    EXPECT_THROW(PlanRowPackets(GetParam().width, GetParam().rows, GetParam().maxLength, 64),
                 std::invalid_argument);
}

// Width 65536 is one more than the two-byte pixel fields can hold. A maximum of 26 leaves 2 bytes
// after the 24-byte header, less than one pixel, whereas 27 is accepted in the table above.
INSTANTIATE_TEST_SUITE_P(All, PlanRowPacketsRejectsTest,
                         ::testing::Values(BadPlanCase{0, 10, 1500}, BadPlanCase{65536, 10, 1500},
                                           BadPlanCase{100, -1, 1500}, BadPlanCase{100, 10, 26},
                                           BadPlanCase{-5, 10, 1500}));

TEST(ControlFramesTest, SyncAndResetFramesAreLaidOutByteForByte) {
    ControlFrame sync{};
    const std::uint8_t head[] = {0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
    std::copy(std::begin(head), std::end(head), sync.begin());
    // Copied while only the address bytes are set, so byte 14 stays zero in the reset frame and is
    // 1 in the sync frame alone. Bytes not assigned here must be zero in both.
    ControlFrame reset = sync;
    sync[12] = 0xFE;
    sync[13] = 0x13;
    sync[14] = 0x01;
    reset[12] = 0xFE;
    reset[13] = 0x14;
    EXPECT_EQ(MakeSyncFrame(), sync);
    EXPECT_EQ(MakeResetFrame(), reset);
    const RowPacketPlan plan = PlanRowPackets(8, 1, 1500, 64);
    EXPECT_EQ(plan.gibit_synframe, sync);
    EXPECT_EQ(plan.gibit_resetframe, reset);
}

TEST(RowPacketTest, HeaderFieldsAreLittleEndianAfterAHighByteFirstEtherType) {
    const std::vector<std::uint8_t> row = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 4 pixels
    // The 0xEE fill makes a byte that the writer leaves untouched show up. The 40 bytes split into
    // 24 of header, 6 of pixels and 10 of padding, which must be zeroed.
    std::vector<std::uint8_t> packet(40, 0xEE);
    // The end pixel is exclusive: first 1 and end 3 select pixels 1 and 2, which are row bytes 3
    // to 8.
    RowPacketHeader header{0x1234, 0x0102, 1, 3, 7};
    WriteRowPacket(packet, header, row);
    const std::vector<std::uint8_t> expected = {
        0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,  // addresses
        0xFE, 0x12,                                                              // EtherType
        0x34, 0x12, 0x02, 0x01, 0x01, 0x00, 0x03, 0x00,                          // number, row, first, end
        0x07, 0x00,                                                              // screen, reserved
        4,    5,    6,    7,    8,    9,                                         // pixels 1 and 2
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0};                // padding
    EXPECT_EQ(packet, expected);

    const RowPacketHeader read = ReadRowPacketHeader(packet);
    EXPECT_EQ(read.packetNumber, 0x1234);
    EXPECT_EQ(read.row, 0x0102);
    EXPECT_EQ(read.firstPixel, 1);
    EXPECT_EQ(read.endPixel, 3);
    EXPECT_EQ(read.screenIndex, 7);
}

TEST(RowPacketTest, RefusesPacketsThatDoNotFit) {
    const std::vector<std::uint8_t> row(12, 1);
    // Two pixels need 24 + 6 = 30 bytes, so this buffer is one byte short.
    std::vector<std::uint8_t> small(24 + 5);
    EXPECT_THROW(WriteRowPacket(small, RowPacketHeader{0, 0, 0, 2, 0}, row), std::invalid_argument);
    std::vector<std::uint8_t> packet(64);
    // The row holds 4 pixels and the range 3 to 5 runs past it. The 64-byte packet has ample room,
    // so the range must be what is refused.
    EXPECT_THROW(WriteRowPacket(packet, RowPacketHeader{0, 0, 3, 5, 0}, row), std::invalid_argument);
}

struct ConvertCase {
    std::vector<std::uint8_t> bgra;
    std::vector<std::uint8_t> rgb;
};

class ConvertBgraToRgbTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertBgraToRgbTest, ReordersAndDropsTheFourthByte) {
    const ConvertCase& c = GetParam();
    std::vector<std::uint8_t> out(c.rgb.size(), 0xEE);
    // The pixel count comes from the expected output, three bytes per pixel. The empty case
    // therefore asks for zero pixels and must not throw.
    ConvertBgraToRgb(c.bgra, out, c.rgb.size() / 3);
    EXPECT_EQ(out, c.rgb);
}

INSTANTIATE_TEST_SUITE_P(All, ConvertBgraToRgbTest,
                         ::testing::Values(ConvertCase{{0x10, 0x20, 0x30, 0xFF}, {0x30, 0x20, 0x10}},
                                           ConvertCase{{1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 7, 6, 5}},
                                           ConvertCase{{}, {}}));

TEST(ConvertBgraToRgbTest, RefusesShortBuffers) {
    // Two pixels need 8 input bytes and 6 output bytes: the input is one short while the output
    // fits exactly.
    std::vector<std::uint8_t> in(7), out(6);
    EXPECT_THROW(ConvertBgraToRgb(in, out, 2), std::invalid_argument);
}

}  // namespace
}  // namespace kav::common
