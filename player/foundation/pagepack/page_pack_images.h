#pragma once
// Page images of packs: loading a page as a PNG or bitmap picture, and the PNG encoding that every
// PNG writer uses (8-bit RGBA).
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kav::foundation {

// Loads page `page` (1-based) of the pack into `png`. Leaves `png` unchanged and returns false when
// the file is missing or no pack. Throws std::out_of_range for a page outside 1..Count,
// PagePackError for a damaged pack or a page that is no readable PNG.
bool LoadPackPagePng(const std::filesystem::path& path, int64_t page, QImage& png);
// The same as LoadPackPagePng; the entry the text elements use.
bool ReadPackPagePng(const std::filesystem::path& path, int64_t page, QImage& png);
// The same for a page that is a Windows bitmap (BMP) image.
bool LoadPackPageBitmap(const std::filesystem::path& path, int64_t page, QImage& bitmap);

// Copies a bitmap into a picture with an alpha channel, every pixel opaque, except that with a key
// colour (red in the low byte, green in the second, blue in the third) the pixels of exactly that
// colour become fully transparent.
QImage BitmapToPng(const QImage& bitmap, std::optional<uint32_t> keyColour = std::nullopt);

// Encodes a picture as PNG with 8-bit RGBA samples. Throws std::runtime_error when encoding fails.
std::vector<std::byte> EncodePngRgba(const QImage& image);

}  // namespace kav::foundation
