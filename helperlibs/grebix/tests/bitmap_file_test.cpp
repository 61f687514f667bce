/*
 * Checks DecodeBitmapFile against bitmap images built in memory. Headers lays out the 54 header
 * bytes, the tests append pixel rows to them, and small helpers then lengthen, cut or damage the
 * result. Accepted images must come out as packed RGB with the top row first, without padding or
 * alpha. Refused ones must give an empty result, and each failure names its case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "helperlibs/grebix/bitmap_file.h"

namespace kav::grebix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the value lowest byte first, the order of bitmap headers: 4000 at byte 10 becomes A0 0F
// 00 00. The vector does not grow, so the four bytes must already exist.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The two headers of a bitmap file image; the pixels follow at byte 54.
Bytes Headers(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression = 0) {
    Bytes bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 10, 54);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<std::uint32_t>(width));
    // A negative height survives the cast bit for bit: -2 is stored as FE FF FF FF and marks an
    // image whose top row comes first.
    Put32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    // Only the low byte of the bit count is written, so counts must stay below 256.
    bytes[28] = static_cast<std::uint8_t>(bits);
    Put32(bytes, 30, compression);
    return bytes;
}

TEST(BitmapFile, BottomUpRowsOf24BitsWithPaddingComeOutTopFirstAsRgb) {
    Bytes file = Headers(2, 2, 24);
    // Bottom row first: blue, green pixels, two padding bytes; then the top row: red, white.
    const Bytes rows = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xEE, 0xEE,
                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xEE};
    // Two 24-bit pixels take 6 bytes, rounded up to 8 per row. The padding is EE rather than zero,
    // so padding read as pixels would show in the result.
    file.insert(file.end(), rows.begin(), rows.end());
    const auto picture = DecodeBitmapFile(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->rgb, (Bytes{0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}));
}

TEST(BitmapFile, TopDown32BitRowsKeepTheirOrderAndDropAlpha) {
    Bytes file = Headers(1, -2, 32);
    // One 32-bit pixel already fills four bytes, so these rows have no padding. The fourth byte,
    // 99, must not reach the result.
    const Bytes rows = {0x10, 0x20, 0x30, 0x99, 0x40, 0x50, 0x60, 0x99};
    file.insert(file.end(), rows.begin(), rows.end());
    const auto picture = DecodeBitmapFile(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->rgb, (Bytes{0x30, 0x20, 0x10, 0x60, 0x50, 0x40}));
}

struct RefusedCase {
    const char* name;
    Bytes file;
};

Bytes WithPixels(Bytes headers, std::size_t count) {
    headers.resize(headers.size() + count, 0);
    return headers;
}

Bytes CutShort(Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

Bytes WrongMagic() {
    Bytes file = WithPixels(Headers(1, 1, 24), 4);
    file[0] = 'X';
    return file;
}

Bytes PixelsBeyondTheEnd() {
    Bytes file = WithPixels(Headers(1, 1, 24), 4);
    // The file is only 58 bytes long, so an offset of 4000 points past its end.
    Put32(file, 10, 4000);
    return file;
}

TEST(BitmapFile, DamagedOrUnsupportedImagesAreRefused) {
    // Each case spoils one thing in an otherwise plausible image. The cut last row has 13 pixel
    // bytes where 8 + 6 = 14 are needed. The huge claim stands for 30,000,000,000 RGB bytes with
    // 16 present. INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be
    // negated.
    const RefusedCase cases[] = {
        {"empty", {}},
        {"headers cut short", CutShort(Headers(1, 1, 24), 40)},
        {"wrong magic", WrongMagic()},
        {"16 bits", WithPixels(Headers(1, 1, 16), 4)},
        {"run-length compressed", WithPixels(Headers(1, 1, 24, 1), 4)},
        {"zero width", WithPixels(Headers(0, 1, 24), 4)},
        {"zero height", WithPixels(Headers(1, 0, 24), 4)},
        {"last row cut short", WithPixels(Headers(2, 2, 24), 8 + 5)},
        {"pixel offset past the end", PixelsBeyondTheEnd()},
        {"huge size claim", WithPixels(Headers(100000, 100000, 24), 16)},
        {"most negative height", WithPixels(Headers(1, INT32_MIN, 24), 4)},
    };
    for (const RefusedCase& c : cases)
        EXPECT_FALSE(DecodeBitmapFile(c.file)) << c.name;
}

TEST(BitmapFile, TheLastRowNeedsNoPadding) {
    // A 1-pixel row of 24 bits is padded to 4 bytes, but the file may end right after the last pixel.
    const auto picture = DecodeBitmapFile(WithPixels(Headers(1, 2, 24), 4 + 3));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->rgb.size(), 6u);
}

}  // namespace
}  // namespace kav::grebix
