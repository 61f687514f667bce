/*
 * Checks the record decoders on hand-built byte blocks, with no link or simulator involved. Fields
 * are often given a marker value beforehand, so that a decoder which leaves a field alone can be
 * told from one that writes 0. Lengths just below the limits are tried as well, and the clock
 * cases share the ClockBlock helper, which varies the date and time and keeps the other fields
 * fixed.
 */
#include "config/link/search/search_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(VersionReplyTest, DecodesTheRecordAndTheMcuByteOnlyInTheLongRecord) {
    // status, flags 0xC3, class 1, type 0x0AA0, hardware 7, version bytes 01 02 03 04, reserved, chip 9
    Bytes reply = {0, 0xC3, 1, 0xA0, 0x0A, 7, 0x01, 0x02, 0x03, 0x04, 0, 9};
    cfg::tag_ReadVersion version;
    ASSERT_TRUE(DecodeVersionReply(reply, 0x0003, version));
    EXPECT_EQ(version.Firmware_Status, 1);
    EXPECT_EQ(version.Flash_Protection, 1);
    EXPECT_EQ(version.Firmware_Location, 3);
    EXPECT_EQ(version.Controller_Class, 1);
    EXPECT_EQ(version.Controller_Type, 0x0AA0);
    EXPECT_EQ(version.Hardware_Version, 7);
    EXPECT_EQ(version.Version_Sub, 0x01);
    EXPECT_EQ(version.Version_Byte0_Bit0, 1);
    EXPECT_EQ(version.Version_Byte0_Bit1, 0);
    EXPECT_EQ(version.Firmware_Version, "V04030201");
    EXPECT_EQ(version.Chip_Type, 9);
    EXPECT_EQ(version.Address, 0x0004);

    const struct {
        std::size_t dataBytes;
        // A length of 17 is the edge: the last index is then 16, so byte 17 does not exist and the
        // value must be 0.
        uint8_t mcu;
    } cases[] = {{12, 0}, {17, 0}, {18, 0x5A}};
    for (const auto& c : cases) {
        Bytes data(c.dataBytes, 0);
        if (c.dataBytes >= 18) data[17] = 0x5A;
        cfg::tag_ReadVersion v;
        // The marker shows that a short record sets the field to 0 and does not merely leave it
        // untouched.
        v.Mcu_Ver = 0xEE;
        ASSERT_TRUE(DecodeVersionReply(data, 0xF000, v)) << c.dataBytes;
        EXPECT_EQ(v.Mcu_Ver, c.mcu) << c.dataBytes;
    }
}

TEST(VersionReplyTest, ShortReplyIsRefusedAndChangesNothing) {
    cfg::tag_ReadVersion version;
    // The 77 must survive both calls, which shows that the length is checked before the first
    // field is written.
    version.Controller_Type = 77;
    EXPECT_FALSE(DecodeVersionReply(Bytes{0, 1, 2, 3, 4}, 0xF000, version));
    EXPECT_FALSE(DecodeVersionReply(Bytes{}, 0xF000, version));
    EXPECT_EQ(version.Controller_Type, 77);
    EXPECT_EQ(version.Address, 0);
}

// Arguments are the raw bytes, so 0x19 stands for 19. The century comes first here but is stored
// after the year, at byte 17.
Bytes ClockBlock(uint8_t century, uint8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                 uint8_t second) {
    Bytes block(64, 0);
    block[16] = year;
    block[17] = century;
    block[18] = month;
    block[19] = day;
    block[20] = hour;
    block[21] = minute;
    block[22] = second;
    block[24] = 0x34;
    block[25] = 0x12;
    block[28] = 2;
    block[29] = 5;
    return block;
}

TEST(ClockBlockTest, ReadsTheDigitsOfEachByteAsDecimal) {
    cfg::tag_ReadVersion version;
    ASSERT_TRUE(ApplyClockBlock(ClockBlock(0x20, 0x19, 0x05, 0x07, 0x08, 0x09, 0x10), version));
    // 2019-05-07 is day 43592 since 1899-12-30; 08:09:10 is 29350 s into it.
    EXPECT_NEAR(version.cur_DateTime, 43592.0 + 29350.0 / 86400.0, 1e-9);
    EXPECT_EQ(version.MCU_Version, "1.2.3.4");
    EXPECT_EQ(version.RouteSeq, 2);
    EXPECT_EQ(version.Link_Frm_Config, 5);
}

TEST(ClockBlockTest, AnInvalidClockLeavesTheTimeButTakesTheRest) {
    const Bytes invalid[] = {
        ClockBlock(0x20, 0x19, 0x13, 0x01, 0, 0, 0),  // month 13
        ClockBlock(0x20, 0x19, 0x02, 0x30, 0, 0, 0),  // 30 February
        ClockBlock(0x20, 0x1A, 0x01, 0x01, 0, 0, 0),  // a hex digit
        ClockBlock(0x20, 0x19, 0x01, 0x01, 0x24, 0, 0),
    };
    for (const auto& block : invalid) {
        cfg::tag_ReadVersion version;
        // The day count 1.5 matches none of the blocks, so finding it afterwards means that the
        // time was not written.
        version.cur_DateTime = 1.5;
        ASSERT_TRUE(ApplyClockBlock(block, version));
        EXPECT_EQ(version.cur_DateTime, 1.5);
        EXPECT_EQ(version.MCU_Version, "1.2.3.4");
    }
    cfg::tag_ReadVersion version;
    EXPECT_FALSE(ApplyClockBlock(Bytes(63, 0), version));
}

TEST(SendDeviceInfoTest, PortFlagsCountsAndInput) {
    Bytes block(128, 0);
    // The flags add up to 0x0D. Taking bit 2 for a port would wrongly mark port 2 by that bit and
    // shift port 3 onto bit 3.
    block[96] = 0x01 | 0x04 | 0x08;  // port 0, bit 2 (no port), port 2
    block[100] = 0x05;               // port 0: 5 receiving cards
    block[104] = 2;                  // port 0: 2 multi-function cards
    block[102] = 0x09;               // port 1 counts without its flag
    // Low byte first: 0x2C + 0x01 * 256 = 44 + 256 = 300, a count that one byte could not hold.
    block[108] = 0x2C;
    block[109] = 0x01;  // port 2: 300 receiving cards
    block[112] = 1;
    block[116] = 0x80;
    block[117] = 0x07;  // 1920
    block[118] = 0x38;
    block[119] = 0x04;  // 1080
    block[120] = 0x1B;
    block[121] = 0x41;  // 16667
    cfg::tag_TxcInfo info;
    // The decoder fills existing entries and does not add to the vector, so the four ports must be
    // there before the call.
    info.ary_tagPortCardInfo.resize(4);
    ASSERT_TRUE(DecodeSendDeviceInfo(block, 2, info));
    const auto& p = info.ary_tagPortCardInfo;
    EXPECT_TRUE(p[0].CardExists);
    EXPECT_EQ(p[0].RxcCount, 5);
    EXPECT_EQ(p[0].MfcCount, 2);
    EXPECT_FALSE(p[1].CardExists);
    EXPECT_EQ(p[1].RxcCount, 0);
    EXPECT_TRUE(p[2].CardExists) << "port 2's flag is bit 3";
    EXPECT_EQ(p[2].RxcCount, 300);
    EXPECT_EQ(p[2].MfcCount, 1);
    EXPECT_FALSE(p[3].CardExists);
    for (uint16_t k = 0; k < 4; ++k) {
        EXPECT_EQ(p[k].TxcOrd, 2);
        EXPECT_EQ(p[k].PortOrd, k);
        EXPECT_EQ(p[k].StartAddr, k * 0x1000);
    }
    EXPECT_EQ(info.DVI_W_Input, 1920u);
    EXPECT_EQ(info.DVI_H_Input, 1080u);
    EXPECT_EQ(info.DVI_FrameTime_Input, 16667u);
    EXPECT_FALSE(DecodeSendDeviceInfo(Bytes(127, 0), 0, info));
}

}  // namespace
}  // namespace kav::link
