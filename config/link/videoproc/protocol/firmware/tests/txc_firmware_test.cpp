// The sending-card image header against images laid out byte by byte.
#include "config/link/videoproc/protocol/firmware/txc_firmware.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"

namespace kav::vp {
namespace {

// A file type 1 image of 64 header bytes and `data` bytes of data, with a correct sum.
std::vector<uint8_t> TxcImage(uint8_t fileType, std::size_t dataBytes, std::size_t extra = 0) {
    // The extra bytes stay zero behind the data and are left out of the length written at byte 31,
    // so a test can tell the image size apart from the data size.
    std::vector<uint8_t> b(64 + dataBytes + extra, 0);
    b[16] = fileType;
    b[17] = 0x10;
    testing::PutLe16(b, 18, 0x0A51);
    b[20] = 0xA1;
    b[21] = 0xB2;
    b[22] = 0xC3;
    // The version bytes 23 to 26 are stored lowest first, so 06 15 08 20 reads back as
    // "V20081506"; 0x06 is binary 110, which sets the flag bit.
    b[23] = 0x06;  // bit 1 set
    b[24] = 0x15;
    b[25] = 0x08;
    b[26] = 0x20;
    b[27] = 2;
    b[28] = 0xD4;
    b[29] = 0x34;
    b[30] = 0x12;
    testing::PutLe32(b, 31, static_cast<uint32_t>(dataBytes));
    testing::PutText(b, 39, "TXC-FW 2020-08-15 A");
    uint32_t sum = 0;
    for (std::size_t i = 0; i < dataBytes; ++i) {
        // The cast wraps after sixteen bytes (0xFF is followed by 0x00), while the sum adds the
        // stored bytes in 32 bits.
        b[64 + i] = static_cast<uint8_t>(0xF0 + i);
        sum += b[64 + i];
    }
    testing::PutLe32(b, 35, sum);
    return b;
}

TEST(TxcFirmwareTest, ReadsEveryHeaderField) {
    const auto image = TxcImage(1, 300);
    TQIVTxcFirmwareInfo info;
    ASSERT_TRUE(ParseQIVTxcFirmware(image, true, info));
    EXPECT_EQ(info.fileType, 1);
    EXPECT_EQ(info.layout, 0x10);
    EXPECT_EQ(info.controllerType, 0x0A51);
    EXPECT_EQ(info.byteA, 0xA1);
    EXPECT_EQ(info.byteB, 0xB2);
    EXPECT_EQ(info.byteC, 0xC3);
    EXPECT_EQ(info.versionText, "V20081506");
    EXPECT_TRUE(info.versionFlag);
    EXPECT_EQ(info.imageIndex, 2);
    EXPECT_EQ(info.byteD, 0xD4);
    EXPECT_EQ(info.byteE, 0x34);
    EXPECT_EQ(info.byteF, 0x12);
    EXPECT_EQ(info.wordEF, 0x1234);
    EXPECT_EQ(info.dataLength, 300u);
    EXPECT_EQ(info.text, "TXC-FW 2020-08-15 A");
    EXPECT_FALSE(info.unknownForm);
}

TEST(TxcFirmwareTest, FormsAndSizes) {
    struct Case {
        uint8_t fileType, layout;
        std::size_t size;
        bool ok, unknown;
    };
    // 192 and 191 sit on either side of the type 2 minimum; at 191 the form is still a known one,
    // so only the result turns false.
    const Case cases[] = {
        {1, 0x10, 64, true, false}, {2, 0x10, 192, true, false}, {2, 0x10, 191, false, false},
        {1, 0x11, 64, false, true}, {3, 0x10, 300, false, true}, {0, 0x10, 64, false, true},
    };
    for (const auto& c : cases) {
        // With no data the length and the sum are both zero, and as the sum leaves the header out,
        // type and layout can be changed afterwards without spoiling it. Sizes under 64 would wrap
        // in this subtraction.
        auto image = TxcImage(1, 0, c.size - 64);
        image[16] = c.fileType;
        image[17] = c.layout;
        TQIVTxcFirmwareInfo info;
        info.unknownForm = !c.unknown;  // must be overwritten
        EXPECT_EQ(ParseQIVTxcFirmware(image, true, info), c.ok) << int(c.fileType) << " " << c.size;
        EXPECT_EQ(info.unknownForm, c.unknown) << int(c.fileType) << " " << c.size;
    }
}

TEST(TxcFirmwareTest, ShortImageLeavesTheOutputsAlone) {
    TQIVTxcFirmwareCheck check;
    // Both preset values differ from the defaults, so a reset of the record would show as well as
    // a write.
    check.unknownForm = true;
    check.versionText = "keep";
    EXPECT_FALSE(CheckQIVTxcFirmware(std::vector<uint8_t>(63, 0), true, check));
    EXPECT_TRUE(check.unknownForm);
    EXPECT_EQ(check.versionText, "keep");
}

TEST(TxcFirmwareTest, DataSumIsCheckedOnlyWhenAsked) {
    auto image = TxcImage(1, 40);
    // Byte 103 is the last one summed: 0x17 becomes 0x16, which puts the sum off by one.
    image[64 + 39] ^= 0x01;
    TQIVTxcFirmwareCheck check;
    EXPECT_FALSE(CheckQIVTxcFirmware(image, true, check));
    EXPECT_FALSE(check.unknownForm);
    EXPECT_TRUE(CheckQIVTxcFirmware(image, false, check));
    EXPECT_EQ(check.controllerType, 0x0A51);

    // Bytes after the data length are not summed.
    auto trailing = TxcImage(1, 40, 10);
    // The data end at byte 103 and this is byte 113.
    trailing.back() = 0x99;
    EXPECT_TRUE(CheckQIVTxcFirmware(trailing, true, check));
}

TEST(TxcFirmwareTest, LengthBeyondTheImageSumsWhatIsThere) {
    auto image = TxcImage(1, 40);
    // The sum stops at the 40 bytes present, so the stored sum still matches.
    testing::PutLe32(image, 31, 0xFFFFFFFF);
    TQIVTxcFirmwareInfo info;
    EXPECT_TRUE(ParseQIVTxcFirmware(image, true, info));
    // Those 40 bytes add up to 4236, so a stored zero must fail; this proves that they were really
    // summed.
    testing::PutLe32(image, 35, 0);
    EXPECT_FALSE(ParseQIVTxcFirmware(image, true, info));
}

}  // namespace
}  // namespace kav::vp
