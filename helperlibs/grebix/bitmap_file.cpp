/*
 * Turns a bitmap file image into tightly packed RGB rows, top row first. All header checks come
 * before the copy: the first size test covers every fixed offset read through Read16 and Read32,
 * which do no bounds checks themselves, and the later one covers the pixel rows, so the copy loop
 * needs none.
 */
#include "helperlibs/grebix/bitmap_file.h"

#include <cstdlib>

namespace kav::grebix {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Lowest byte first, whatever the host's byte order. Each byte is widened before its shift, as
    // a byte of 128 or more shifted by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::optional<RgbPicture> DecodeBitmapFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes) return std::nullopt;
    if (bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t pixelOffset = Read32(bytes, 10);
    const std::uint32_t infoBytes = Read32(bytes, 14);
    // Longer information headers are accepted; their extra fields are not read, and pixelOffset
    // tells where the rows start.
    if (infoBytes < kInfoHeaderBytes) return std::nullopt;
    const auto width = static_cast<std::int32_t>(Read32(bytes, 18));
    const auto rawHeight = static_cast<std::int32_t>(Read32(bytes, 22));
    const std::uint16_t bitsPerPixel = Read16(bytes, 28);
    const std::uint32_t compression = Read32(bytes, 30);
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return std::nullopt;
    // 32-bit pictures may name their channel masks; the usual B G R A order is the only one taken.
    if (compression != kUncompressed && !(compression == kBitFields && bitsPerPixel == 32))
        return std::nullopt;
    // Must come before std::abs, whose result for this value does not fit in 32 bits.
    if (rawHeight == INT32_MIN) return std::nullopt;
    const std::int32_t height = std::abs(rawHeight);
    if (width <= 0 || height == 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) return std::nullopt;

    const std::size_t pixelBytes = bitsPerPixel / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and a stride
    // of 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * pixelBytes + 3) / 4 * 4;
    const std::size_t rows = static_cast<std::size_t>(height);
    // The offset is compared first so that the subtraction cannot wrap. The last row may lack its
    // padding: 5 by 2 pixels at 24 bits need 16 + 15 = 31 bytes.
    if (pixelOffset > bytes.size() || bytes.size() - pixelOffset < stride * (rows - 1) + width * pixelBytes)
        return std::nullopt;

    RgbPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width) * rows * 3);
    const bool bottomUp = rawHeight > 0;
    for (std::size_t row = 0; row < rows; ++row) {
        // With three rows stored bottom first, target row 0 is read from source row 2.
        const std::size_t sourceRow = bottomUp ? rows - 1 - row : row;
        const std::uint8_t* source = bytes.data() + pixelOffset + sourceRow * stride;
        std::uint8_t* target = picture.rgb.data() + row * static_cast<std::size_t>(width) * 3;
        for (std::int32_t x = 0; x < width; ++x, source += pixelBytes, target += 3) {
            // Stored order is blue, green, red; the fourth byte of a 32-bit pixel is skipped.
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return picture;
}

}  // namespace kav::grebix
