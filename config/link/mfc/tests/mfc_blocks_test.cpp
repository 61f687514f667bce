/*
 * Checks the byte layouts built for the multi-function cards, the decoding of their status area
 * and the planned register writes, all without a link. The block tests fill a tag_MfcConfig, build
 * the bytes and compare them at fixed offsets, reading 16-bit fields through At16. The decoding
 * tests go the other way, from raw bytes to readings. The plan tests compare whole lists of
 * register writes, so order and pauses count as much as the values.
 */
#include "config/link/mfc/mfc_blocks.h"

#include <gtest/gtest.h>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first: 0x58 followed by 0x02 gives 0x0258 = 600. There is no bounds check, so the tests
// assert the block size before they read at high offsets.
uint16_t At16(const Bytes& b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Temperatures of type 2 are stored in tenths, so 60 becomes 600 and 57 becomes 570. An output
// mask has bit n - 1 for output n: output 2 is 0x02, output 5 is 0x10 and output 6 is 0x20.
TEST(MfcConfigBlockTest, LayoutFromTheSettings) {
    cfg::tag_MfcConfig s;
    s.TP_Type = 2;
    s.TP_Inner_Fan_Value0 = 60;
    s.TP_Inner_Fan_Value1 = 57;
    s.TP_Inner_Air_Value0 = 30;
    s.TP_Inner_Air_Value1 = 28;
    s.HUM_Type = 2;
    s.No_Signal_Check = true;
    s.No_Signal_Time = 300;
    s.SM_Alarm_Power = cfg::MfcIO_Power;
    s.Mfc_IO2_Enabled = true;
    s.Mfc_IO2_Status = cfg::MfcIO_Fan;
    s.Mfc_IO5_Enabled = true;
    s.Mfc_IO5_Status = cfg::MfcIO_AirConditioner;
    s.Mfc_IO6_Enabled = true;
    s.Mfc_IO6_Status = cfg::MfcIO_Power;
    s.Mfc_IO7_Enabled = false;
    s.Mfc_IO7_Status = cfg::MfcIO_Power;  // not enabled: no power output
    s.Mfc_IO_PowOnSet = true;
    s.Mfc_IO_Status = 0;
    s.Mfc_IO_DelayTime = 2;

    const Bytes b = BuildMfcConfigBlock(s);
    ASSERT_EQ(b.size(), 177u);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(At16(b, 1), 600);
    EXPECT_EQ(At16(b, 3), 570);
    EXPECT_EQ(b[5], 0x02) << "fan mask: output 2";
    EXPECT_EQ(b[16], 2);
    EXPECT_EQ(b[32], 1);
    EXPECT_EQ(At16(b, 33), 300);
    EXPECT_EQ(At16(b, 35), 280);
    EXPECT_EQ(b[37], 0x10) << "air mask: output 5";
    EXPECT_EQ(b[44], 1);
    EXPECT_EQ(At16(b, 45), 300);
    EXPECT_EQ(b[47], 0xFF);
    EXPECT_EQ(b[64], 2);
    EXPECT_EQ(b[80], 2);
    EXPECT_EQ(b[96], 0x20) << "smoke alarm switches the power mask: output 6";
    // Power-on steps: 1-3 always flagged, 6 as a power output, the others 0; delays n x 2 x 100.
    const uint8_t flags[] = {0x81, 0x81, 0x81, 0, 0, 0x81, 0, 0};
    // A step takes four bytes from offset 128: flag, 16-bit delay, 0. Step 6 starts at 148 and its
    // delay at 149 is 6 x 200 = 1200.
    for (std::size_t n = 1; n <= 8; ++n) {
        EXPECT_EQ(b[128 + 4 * (n - 1)], flags[n - 1]) << n;
        EXPECT_EQ(At16(b, 129 + 4 * (n - 1)), n * 200) << n;
        EXPECT_EQ(b[131 + 4 * (n - 1)], 0) << n;
    }
    EXPECT_EQ(b[176], 1);
    // Every byte the layout does not name is 0.
    const std::size_t named[] = {0,  1,  2,  3,  4,  5,  16, 32, 33, 34, 35,
                                 36, 37, 44, 45, 46, 47, 64, 80, 96, 176};
    // The search ends at 128 because the power-on steps begin there and have their own loop above.
    for (std::size_t i = 0; i < 128; ++i) {
        if (std::find(std::begin(named), std::end(named), i) == std::end(named)) {
            EXPECT_EQ(b[i], 0) << i;
        }
    }
}

// Type 1 scales by 16 (60 x 16 = 960) and type 2 by 10 (60 x 10 = 600); type 0 gives the same
// result as type 2.
TEST(MfcConfigBlockTest, TemperatureFactorAndSignalCheck) {
    for (const auto& [type, expected] : {std::pair<uint8_t, uint16_t>{1, 960}, {2, 600}, {0, 600}}) {
        cfg::tag_MfcConfig s;
        s.TP_Type = type;
        s.TP_Inner_Fan_Value0 = 60;
        const Bytes b = BuildMfcConfigBlock(s);
        EXPECT_EQ(At16(b, 1), expected) << int(type);
        EXPECT_EQ(b[44], 0);
        EXPECT_EQ(b[47], 0) << "no 0xFF without the signal check";
        EXPECT_EQ(b[128], 0x01) << "step flag: not set on power-on, outputs all off";
    }
}

// The 67 bytes are a head of 19 and 16 entries of three bytes: a 16-bit value, then the entry's
// number counted from 1. BRI_Value15 is therefore entry 16 at 19 + 45 = 64, with its number at 66.
// The value 40000 does not fit a signed 16-bit field, so it shows that the full unsigned range is
// kept.
TEST(MfcBrightBlockTest, FromSettingsAndFromTheLevelsText) {
    cfg::tag_MfcConfig s;
    s.BRI_Auto = true;
    s.BRI_Value0 = 10;
    s.BRI_Value15 = 40000;
    Bytes b = BuildMfcBrightBlock(s);
    ASSERT_EQ(b.size(), 67u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(At16(b, 1), 16);
    EXPECT_EQ(At16(b, 3), 100);
    EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 19), (Bytes{0, 0, 0}));
    EXPECT_EQ(At16(b, 19), 10);
    EXPECT_EQ(b[21], 1);
    EXPECT_EQ(At16(b, 19 + 45), 40000);
    EXPECT_EQ(b[19 + 45 + 2], 16);

    b = BuildMfcBrightBlock(false, "10,24,60");
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(At16(b, 19), 10);
    EXPECT_EQ(At16(b, 22), 24);
    EXPECT_EQ(At16(b, 25), 60);
    // Three levels in the text fill entries 1 to 3. The rest hold 0xFFFF as value but keep their
    // number; entry 4 starts at 19 + 9 = 28.
    for (std::size_t i = 4; i <= 16; ++i) {
        EXPECT_EQ(At16(b, 19 + 3 * (i - 1)), 0xFFFF) << i;
        EXPECT_EQ(b[19 + 3 * (i - 1) + 2], i) << i;
    }
}

// Read with the layout above, bytes 88 and 2 are 88 + 2 x 256 = 600, and 58 and 2 are 570. Steps 1
// to 4 carry the flag 129 = 0x81, and the delays grow by 300 per step up to 2400.
TEST(MfcDefaultBlockTest, FactoryConfiguration) {
    const Bytes b = BuildMfcDefaultBlock();
    ASSERT_EQ(b.size(), 1024u);
    const std::pair<std::size_t, uint8_t> bytes[] = {
        {0, 2},  {1, 88},    {2, 2},     {3, 58},    {4, 2},     {5, 40},  {16, 2},
        {32, 1}, {33, 88},   {34, 2},    {35, 58},   {36, 2},    {37, 80}, {64, 2},
        {80, 2}, {128, 129}, {132, 129}, {136, 129}, {140, 129}, {144, 0}};
    for (const auto& [at, value] : bytes)
        EXPECT_EQ(b[at], value) << at;
    for (std::size_t n = 1; n <= 8; ++n)
        EXPECT_EQ(At16(b, 129 + 4 * (n - 1)), 300 * n) << n;
    EXPECT_EQ(std::count(b.begin() + 160, b.end(), 0), 1024 - 160);
}

// The area must be exactly long enough: 80 bytes decode and 79 are refused. A reading is decoded
// even when its sensor is offline, as the outer temperature shows.
TEST(MfcStatusAreaTest, DecodesTheReadings) {
    Bytes a(80, 0);
    a[16] = 1;  // inner temperature sensor of type 1
    a[17] = 0xFF;
    a[18] = 0xF0;
    a[19] = 0xFF;  // -15/16 degrees
    a[24] = 2;
    a[25] = 0;
    a[26] = 0xFB;
    a[27] = 0x80;  // type 2 negative: -(0x00FB) / 10 = -25.1
    a[33] = 0xFF;
    a[34] = 0x75;
    a[35] = 0x02;  // 629 -> 62.9 %
    a[41] = 0xFF;
    a[42] = 0x05;
    a[49] = 0xFF;
    a[50] = 0x34;
    a[51] = 0x12;
    a[52] = 5;
    a[64] = 0xFF;
    a[65] = 0xFF;  // smoke
    a[72] = 0xA5;
    a[73] = 0x0F;
    TMfcSensorData d;
    ASSERT_TRUE(DecodeMfcStatusArea(a, d));
    EXPECT_EQ(d.InnerTempType, 1);
    EXPECT_TRUE(d.InnerTempOnline);
    EXPECT_DOUBLE_EQ(d.InnerTemp, -0.9);
    EXPECT_EQ(d.OuterTempType, 2);
    EXPECT_FALSE(d.OuterTempOnline);
    EXPECT_DOUBLE_EQ(d.OuterTemp, -25.1);
    EXPECT_TRUE(d.InnerHumOnline);
    EXPECT_DOUBLE_EQ(d.InnerHum, 62.9);
    EXPECT_DOUBLE_EQ(d.OuterHum, 0.5);
    EXPECT_TRUE(d.BrightPresent);
    EXPECT_TRUE(d.BrightOnline);
    EXPECT_EQ(d.BrightReading, 0x1234u);
    // Level 5 becomes 79, which fits 16 x 5 - 1.
    EXPECT_EQ(d.BrightLevel, 79);
    EXPECT_TRUE(d.SmokeOnline);
    EXPECT_FALSE(d.SmokeNormal);
    EXPECT_EQ(d.RelayState, 0xA5);
    EXPECT_EQ(d.RelayState2, 0x0F);
    EXPECT_FALSE(DecodeMfcStatusArea(Bytes(79, 0), d));
}

// For type 1 a negative value has its bits inverted: 0xFFF0 gives 15, and 15 / 16 = 0.9375 is
// rounded to 0.9. For type 2 the top bit is only the sign: 0x80FA is -(250 / 10). Results have one
// decimal, so 1 / 16 = 0.0625 becomes 0.1.
TEST(MfcTemperatureTest, SignAndScaleByType) {
    const struct {
        uint16_t value;
        uint8_t type;
        double degrees;
    } cases[] = {{0, 1, 0.0},       {0, 2, 0.0},        {0x0190, 1, 25.0}, {0xFFF0, 1, -0.9},
                 {0x00FA, 2, 25.0}, {0x80FA, 2, -25.0}, {0x0008, 1, 0.5},  {0x0001, 1, 0.1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DecodeMfcTemperature(c.value, c.type), c.degrees) << std::hex << c.value;
}

// Each output has two bits, four outputs to a register: 1 to 4 in register 2, 5 to 8 in register
// 3. Both bits set means on, only the low one means off. Mask 0x81 enables outputs 1 and 8, and
// status 0x80 turns on just output 8. The last write has no pause after it.
TEST(MfcRelayPlanTest, EnabledOutputsInOrderWithPauses) {
    auto writes = PlanMfcRelayWrites(0x81, 0x80);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (TMfcRegisterWrite{2, 0x03, 0x01, 1000}));
    EXPECT_EQ(writes[1], (TMfcRegisterWrite{3, 0xC0, 0xC0, 0}));
    writes = PlanMfcRelayWrites(0x0C, 0x04);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (TMfcRegisterWrite{2, 0x30, 0x30, 1000}));
    EXPECT_EQ(writes[1], (TMfcRegisterWrite{2, 0xC0, 0x40, 0}));
    // Status bits of outputs that are not enabled produce no write.
    EXPECT_TRUE(PlanMfcRelayWrites(0, 0xFF).empty());
}

TEST(MfcPowerPlanTest, OutputsOneToFourAndPowerOutputsAbove) {
    cfg::tag_MfcConfig s;
    s.Mfc_IO1_Enabled = true;  // any function counts for outputs 1-4
    s.Mfc_IO1_Status = cfg::MfcIO_Fan;
    s.Mfc_IO5_Enabled = true;
    s.Mfc_IO5_Status = cfg::MfcIO_Fan;  // not a power output
    s.Mfc_IO8_Enabled = true;
    s.Mfc_IO8_Status = cfg::MfcIO_Power;
    // Switching on is a pulse for each output: both bits set, then both cleared. Switching off is
    // a single write of the low bit.
    const auto on = PlanMfcPowerWrites(s, true);
    const std::vector<TMfcRegisterWrite> expectedOn = {
        {2, 0x03, 0x03, 1000}, {2, 0x03, 0x00, 0}, {3, 0xC0, 0xC0, 0}, {3, 0xC0, 0x00, 0}};
    EXPECT_EQ(on, expectedOn);
    const auto off = PlanMfcPowerWrites(s, false);
    const std::vector<TMfcRegisterWrite> expectedOff = {{2, 0x03, 0x01, 0}, {3, 0xC0, 0x40, 0}};
    EXPECT_EQ(off, expectedOff);
}

}  // namespace
}  // namespace kav::link
