#pragma once
// Reading a picture handed over as a bitmap file image: the file header, the information header and
// uncompressed rows of 24 or 32 bits per pixel, bottom row first unless the height is negative.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kav::grebix {

struct RgbPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgb;  // R G B per pixel, rows top first
};

// The picture, or nothing when the bytes are not an uncompressed 24- or 32-bit bitmap file image or
// are shorter than the rows they announce. Pictures above kMaxBitmapSide on a side are refused.
std::optional<RgbPicture> DecodeBitmapFile(std::span<const std::uint8_t> bytes);

inline constexpr std::int32_t kMaxBitmapSide = 16384;

}  // namespace kav::grebix
