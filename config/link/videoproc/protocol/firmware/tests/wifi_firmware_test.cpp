// The WiFi-module firmware file against files laid out byte by byte.
#include "config/link/videoproc/protocol/firmware/wifi_firmware.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"

namespace kav::vp {
namespace {

// A valid file with an image of `imageBytes` bytes.
std::vector<uint8_t> RelFile(uint32_t imageBytes) {
    // 43 header bytes, the image and a four-byte closing sum: 147 bytes for an image of 100.
    std::vector<uint8_t> b(43 + imageBytes + 4, 0);
    b[0] = 4;
    b[1] = 0x10;
    b[2] = 0x21;
    b[3] = 0x32;
    b[4] = 1;
    b[5] = 2;
    b[6] = 3;
    b[7] = 4;
    testing::PutLe16(b, 8, 0x5501);
    testing::PutText(b, 10, "V1.0.2.3");
    testing::PutText(b, 18, "2022-03-04 05:06:07");
    b[37] = 0x5C;
    // The XOR takes in bytes 0 to 37, so it has to follow the last of those writes; the image
    // length at byte 39 lies outside it and may come later.
    uint8_t x = 0;
    for (int i = 0; i <= 37; ++i)
        x ^= b[i];
    b[38] = x;
    testing::PutLe32(b, 39, imageBytes);
    for (uint32_t i = 0; i < imageBytes; ++i)
        b[43 + i] = static_cast<uint8_t>(i * 7);
    // The closing sum covers the check byte, the length and the image, so it must be computed
    // after all of them are in place.
    uint32_t sum = 0;
    for (std::size_t i = 0; i < 43 + imageBytes; ++i)
        sum += b[i];
    testing::PutLe32(b, 43 + imageBytes, sum);
    return b;
}

TEST(WifiFirmwareTest, AcceptsAWellFormedFile) {
    const auto file = RelFile(100);
    tag_RELfileinfo info;
    ASSERT_EQ(ParseQIVWifiFirmware(file, info), RelParseResult::kAccepted);
    EXPECT_EQ(info.ProductType, 0x21);
    EXPECT_EQ(info.ChipType, 0x32);
    EXPECT_EQ(info.Reserved3, 4);
    EXPECT_EQ(info.ControllerType, 0x5501);
    EXPECT_EQ(info.FirmwareVersion, "V1.0.2.3");
    EXPECT_EQ(info.Firmwaredatetime, "2022-03-04 05:06:07");
    EXPECT_EQ(info.EncryptSeed, 0x5C);
    EXPECT_EQ(info.Bin_f_Len, 100u);
    ASSERT_EQ(info.Bin_data.size(), 100u);
    // The image bytes are 7 times their index, hence 3 * 7 = 21.
    EXPECT_EQ(info.Bin_data[3], 21);
    EXPECT_EQ(info.REL_f_Len, file.size());
    EXPECT_EQ(info.REL_data, file);
}

TEST(WifiFirmwareTest, EachFailureHasItsCode) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        RelParseResult expected;
    };
    // The first failing step decides the code: a changed type byte also spoils the XOR and the
    // sum, yet is reported as a wrong type. Byte 60 is image byte 17, beyond the reach of the
    // header check, so only the closing sum notices it.
    const Case cases[] = {
        {"47 bytes", [](auto& b) { b.resize(47); }, RelParseResult::kTooShort},
        {"file type", [](auto& b) { b[0] = 5; }, RelParseResult::kWrongType},
        {"version", [](auto& b) { b[1] = 0x11; }, RelParseResult::kWrongType},
        {"header check one bit off", [](auto& b) { b[38] ^= 0x01; }, RelParseResult::kHeaderCheckSum},
        {"one byte short", [](auto& b) { b.pop_back(); }, RelParseResult::kTruncated},
        {"image byte", [](auto& b) { b[60] ^= 0x80; }, RelParseResult::kCheckSum},
        {"stored sum", [](auto& b) { b[b.size() - 1] ^= 0x01; }, RelParseResult::kCheckSum},
    };
    for (const auto& c : cases) {
        auto file = RelFile(100);
        c.damage(file);
        tag_RELfileinfo info;
        EXPECT_EQ(ParseQIVWifiFirmware(file, info), c.expected) << c.what;
        // The copy of the whole file is made only on acceptance, so it stays empty after each of
        // these failures.
        EXPECT_TRUE(info.REL_data.empty()) << c.what;
    }
}

TEST(WifiFirmwareTest, LengthNearTwoToThe32IsTooLong) {
    auto file = RelFile(10);
    // Wrapped, the total would be 31 and would seem to fit the 57 bytes of this file. The length
    // is not part of the header XOR, so the parser does get as far as the size comparison.
    testing::PutLe32(file, 39, 0xFFFFFFF0);  // 0xFFFFFFF0 + 47 wraps in 32 bits
    tag_RELfileinfo info;
    EXPECT_EQ(ParseQIVWifiFirmware(file, info), RelParseResult::kTruncated);
    EXPECT_EQ(info.Bin_f_Len, 0xFFFFFFF0u);  // read up to the failing step
    EXPECT_EQ(info.ControllerType, 0x5501);
}

TEST(WifiFirmwareTest, ShortFileLeavesTheRecordAlone) {
    tag_RELfileinfo info;
    info.ControllerType = 9;
    // The size check comes before the record is reset, so the preset 9 survives.
    EXPECT_EQ(ParseQIVWifiFirmware(std::vector<uint8_t>(47, 4), info), RelParseResult::kTooShort);
    EXPECT_EQ(info.ControllerType, 9);
}

}  // namespace
}  // namespace kav::vp
