/*
 * Pins the request builders and address parsers to exact results, so a change of byte order, field
 * order or length shows up as a failed comparison. Most builders are run from one table of built
 * and expected bytes; the LED screen block and the clock have tests of their own because their
 * layouts need more explaining. The remaining tests feed text to the MAC and dotted address
 * functions, including text they must refuse or patch with defaults. No link or device takes part,
 * and the tests share no state.
 */
#include "config/link/videoproc/protocol/commands/request_data.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

// One table row. Both byte strings are complete before the first comparison, since every builder
// already runs while the table is being initialised.
struct Golden {
    const char* name;
    QIVBytes built;
    QIVBytes expected;
};

// Each request against the bytes a device expects.
TEST(RequestData, GoldenBytes) {
    const QIVBytes list{0x06, 0x32, 0x00};
    // Words go out low byte first: 0x04FF becomes FF 04. The two flags are the top bits of the
    // list's second byte, and the builder clears them when false: 0xC5 turns into 0x05. Lengths
    // count what follows them: 9 in "mark with length" is the AA mark, four FF bytes and a
    // four-byte value, and 0x0F in "static" is one byte 2, three addresses of four bytes and the
    // port, 5000 = 0x1388. "extended" sends its four single-byte arguments in reverse, 4 3 2 1,
    // before the payload length.
    const Golden cases[] = {
        {"write parameter", BuildWriteParameter(0x31, 0x12, 0x04FF), {0x31, 0x12, 0xFF, 0x04}},
        {"list, both flag bits",
         BuildWriteParameterList(0x31, 0x00, true, true, list),
         {0x31, 0xC0, 0x06, 0x32, 0x00}},
        {"list, flag bits cleared",
         BuildWriteParameterList(0x31, 0xC5, false, false, list),
         {0x31, 0x05, 0x06, 0x32, 0x00}},
        {"sub block", BuildSubBlock(0x57, list), {0x57, 0x06, 0x32, 0x00}},
        {"window block",
         BuildNumberedWords(0x51, 2, {1920, 1080, 16, 0x0102}),
         {0x51, 0x02, 0x80, 0x07, 0x38, 0x04, 0x10, 0x00, 0x02, 0x01}},
        {"word group",
         BuildWordGroup(0x39, {3, 1280, 720, 60}),
         {0x39, 0x03, 0x00, 0x00, 0x05, 0xD0, 0x02, 0x3C, 0x00}},
        {"test pattern", BuildTestPattern(0x40, 0x0203), {0x40, 0x03, 0x02}},
        {"range read", BuildReadParameterRange(0x36, 0, 172), {0x36, 0x00, 0xAC, 0x00}},
        {"mode block", BuildReadModeBlock(0x56, 3), {0x56, 0x03}},
        {"control", BuildControl(9, 4, 0, 4), {0x09, 0x04, 0x00, 0x04}},
        {"status", BuildStatusQuery(9), {0x09}},
        {"erase",
         BuildFlashErase(0x79000, QIVEraseKind::kEightSectors),
         {0x00, 0x90, 0x07, 0x00, 0x02, 0x00, 0x00, 0x00}},
        {"flash write",
         BuildFlashWriteBlock(0x12345678, QIVBytes{0xDE, 0xAD}),
         {0x78, 0x56, 0x34, 0x12, 0x02, 0x00, 0x00, 0x00, 0xDE, 0xAD}},
        {"flash read", BuildFlashRead(0xAA000, 52), {0x00, 0xA0, 0x0A, 0x00, 0x34, 0x00, 0x00, 0x00}},
        {"mark", BuildFlashMark(0x98000), {0x00, 0x80, 0x09, 0x00, 0x01, 0x00, 0x00, 0x00, 0xAA}},
        {"mark with length",
         BuildFlashMarkLength(0x1000, 0x10203),
         {0x00, 0x10, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x02, 0x01,
          0x00}},
        {"bar code 31", BuildBarCodeRequest(31), {0x1F, 0x00, 0x00}},
        {"bar code other", BuildBarCodeRequest(0), {}},
        {"part version", BuildPartVersionRequest(), {0x38, 0x00, 0x00, 0x00}},
        {"extended",
         BuildExtended(0x1234, 1, 2, 3, 4, QIVBytes{0xEE}),
         {0x34, 0x12, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0xEE}},
        {"command 86",
         BuildCommand86(0x81, 5, 1920, 1080, 60),
         {0x81, 0x05, 0x80, 0x07, 0x38, 0x04, 0x3C, 0x00, 0x00, 0x00}},
        {"mac",
         BuildNetworkMac({0x00, 0xFF, 0xFE, 0x01, 0x02, 0x03}),
         {0x00, 0x06, 0x00, 0x00, 0xFF, 0xFE, 0x01, 0x02, 0x03, 0x00}},
        {"dhcp", BuildNetworkDhcp(), {0x01, 0x01, 0x00, 0x01}},
        {"static",
         BuildNetworkStatic({192, 168, 1, 10}, {255, 255, 255, 0}, {192, 168, 1, 1}, 5000),
         {0x01, 0x0F, 0x00, 0x02, 192, 168, 1, 10, 255, 255, 255, 0, 192, 168, 1, 1, 0x88, 0x13}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the row's name tells
    // which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.name;
}

// The size is 1 command byte, 3 words (height, width... in the order width, height, mode) and 4
// outputs of 4 words: 1 + 6 + 32 = 39. Output n therefore starts at 7 + 8 * (n - 1), which puts
// output 2 X at 15 and output 4 H at 7 + 24 + 6 = 37.
TEST(RequestData, LedScreenBlockIs39Bytes) {
    // Output fields not assigned below, bytes 17 to 36 of the block, are not compared.
    cfg::TQIV_para para;
    para.LED_W = 3840;
    para.LED_H = 1080;
    para.DeviceMode = 0x0102;
    para.Out1_X = 0;
    para.Out1_Y = 0;
    para.Out1_W = 1920;
    para.Out1_H = 1080;
    para.Out2_X = 1920;
    para.Out4_H = 0xBEEF;
    const QIVBytes block = BuildLedScreenBlock(0x50, para);
    ASSERT_EQ(block.size(), 39u);
    EXPECT_EQ(QIVBytes(block.begin(), block.begin() + 15),
              (QIVBytes{0x50, 0x00, 0x0F, 0x38, 0x04, 0x02, 0x00, 0, 0, 0, 0, 0x80, 0x07, 0x38, 0x04}));
    EXPECT_EQ(block[15], 0x80);  // output 2 X
    EXPECT_EQ(block[16], 0x07);
    EXPECT_EQ(block[37], 0xEF);  // output 4 H
    EXPECT_EQ(block[38], 0xBE);
}

// Each pair of decimal digits fills one byte, and the year goes out with its last two digits
// first: 2021 becomes 21 20. The weekday is passed through, not worked out from the date:
// 1999-12-31 was a Friday, yet the 0 given comes out as 0.
TEST(RequestData, ClockIsPackedBcd) {
    // 2021-03-05 09:07:04, a Friday.
    EXPECT_EQ(BuildClock({2021, 3, 5, 9, 7, 4, 5}),
              (QIVBytes{0x21, 0x20, 0x03, 0x05, 0x09, 0x07, 0x04, 0x05}));
    EXPECT_EQ(BuildClock({1999, 12, 31, 23, 59, 58, 0}),
              (QIVBytes{0x99, 0x19, 0x12, 0x31, 0x23, 0x59, 0x58, 0x00}));
}

// Parts may have one digit and either letter case, so "7" reads as 0x07. A bad part is replaced on
// its own, but a text with the wrong shape gives no address at all.
TEST(RequestData, MacText) {
    EXPECT_EQ(ParseMacText("00-1a-FE-7-80-ff"),
              (std::array<std::uint8_t, 6>{0x00, 0x1A, 0xFE, 0x07, 0x80, 0xFF}));
    // A part that is not hexadecimal takes its position's default.
    EXPECT_EQ(ParseMacText("zz-qq-xx-yy-ww-vv"), (std::array<std::uint8_t, 6>{0, 0xFF, 0xFE, 0, 1, 2}));
    // Five parts, an empty part and an empty text are refused; the defaults do not fill in for
    // missing parts.
    EXPECT_FALSE(ParseMacText("00-11-22-33-44"));
    EXPECT_FALSE(ParseMacText("00-11--33-44-55"));
    EXPECT_FALSE(ParseMacText(""));
}

// The check demands four parts of one to three digits, each at most 255, while the parser is
// lenient and patches bad parts from a fallback address.
TEST(RequestData, DottedAddresses) {
    EXPECT_TRUE(IsDottedAddress("192.168.192.10"));
    // "0001.2.3.4" fails on its digit count although its value would fit, and "1..2.3" has four
    // parts but one is empty.
    for (const char* bad :
         {"192.168.1", "192.168.1.256", "a.b.c.d", "1.2.3.4.5", "", "1..2.3", "0001.2.3.4"}) {
        EXPECT_FALSE(IsDottedAddress(bad)) << bad;
    }
    // Only the second part is unreadable, so only it comes from the fallback: 168, while 10, 3 and
    // 4 are kept.
    EXPECT_EQ(ParseDottedAddress("10.x.3.4", {192, 168, 0, 2}), (std::array<std::uint8_t, 4>{10, 168, 3, 4}));
}

}  // namespace
}  // namespace kav::vp
