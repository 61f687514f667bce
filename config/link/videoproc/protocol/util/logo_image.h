#pragma once
// The start-up logo of a video processor: an image file (BMP, JPEG or PNG, told apart by its first two
// bytes) drawn stretched onto a bitmap of the logo size, and that bitmap packed into the logo data the
// device stores.
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kav::vp {

// Pixel formats of the logo (`LOGO_GrayType`).
enum QIVLogoGrayType : int32_t {
    kLogoColour = 0,  // 16 bits a pixel, 5-6-5, high byte first
    kLogoOneBit = 1,  // one bit a pixel, drawn through the 16-colour palette first
};

// The 16 colours of a 4-bit bitmap; the one-bit logo is drawn through them, so that a pixel is lit
// when its nearest colour there is not black.
const QList<QRgb>& SixteenColourPalette();

// Loads the file and draws it stretched onto `bitmap`, which becomes width x height: 16 colours
// (Format_Indexed8 with SixteenColourPalette) for kLogoOneBit, 24-bit for kLogoColour, its own format
// for any other type. A file that cannot be read or is of no known kind gives a black bitmap.
void LoadQIVLogoBitmap(QImage& bitmap, int32_t grayType, const std::filesystem::path& fileName, int width,
                       int height);

// The same from the file's bytes.
void LoadQIVLogoBitmapFromBytes(QImage& bitmap, int32_t grayType, std::span<const uint8_t> file, int width,
                                int height);

// Reads the pixel rows of a BMP file (`file` holds all of it) into `bitmap` (32-bit, |width| x
// |height|, black where the file has no rows): rows of 1, 4, 8, 15/16, 24 or 32 bits from `dataOffset`,
// each padded to a multiple of 4 bytes, stored bottom-up for a positive height and top-down for a
// negative one. Indexed pixels take their colours from the file's colour table. Other bit counts and
// compressed rows leave the bitmap black.
void ReadBmpPixelRows(std::span<const uint8_t> file, int width, int height, QImage& bitmap,
                      uint32_t dataOffset, int bitsPerPixel);

// Packs the top-left width x height pixels of `bitmap` (black beyond its size) as logo data: for
// kLogoColour two bytes a pixel (5-6-5, high byte first); for kLogoOneBit, each row led by
// originX mod 8 zero bits and padded with zero bits to a whole byte, a bit 1 when the pixel's nearest
// of the 16 colours has a channel above 96, the first bit the most significant. Other types give no
// data. `bitmap` is left in the format and size packed.
std::vector<uint8_t> ConvertQIVLogoBitmap(QImage& bitmap, int height, int width, int originX,
                                          int32_t grayType);

}  // namespace kav::vp
