#pragma once
// The further painters of the canvas background: the repeating stripe gradient of up to four colours
// and the two-colour pattern gradient built from 23 pattern generators. Both paint a QImage on the
// caller's thread; colours come in as 0x00BBGGRR.
#include <array>
#include <cstdint>

#include <QColor>
#include <QImage>

namespace kav::layers {

// An opaque QColor of a colour given as 0x00BBGGRR.
QColor FromTColor(uint32_t c);

// Number of pattern generators (iMode 0 .. 22 of SetBackGroundPictureGradient).
inline constexpr int kPatternCount = 23;

// 256 entries from the begin colour (entry 0) to the end colour (entry 255), each channel
// c0 + i * (c1 - c0) / 255 truncated toward zero; entries are opaque QRgb values.
std::array<QRgb, 256> PatternColourTable(uint32_t ColorBegin, uint32_t ColorEnd);

// The picture of pattern generator iMode at its own fixed size, each pixel a table entry chosen by
// position. Any other iMode gives a black 100 x 100 picture.
QImage PatternPicture(int iMode, const std::array<QRgb, 256>& table);

// Pattern iMode between the two colours, stretched (nearest pixel) onto descBmp of Width x Height.
void SetBackGroundPictureGradient(int iMode, uint32_t ColorBegin, uint32_t ColorEnd, QImage& descBmp,
                                  int Width, int Height);

// Repeating gradient stripes of the used colours among a..d (in that order) over descBmp of
// Width x Height: mode 0 columns 64 wide, 1 rows 64 high, 2 diagonal bands. Parts no band covers stay
// transparent. With no colour used descBmp is left as it is.
void gdisetbackgradient(bool usea, bool useb, bool usec, bool used, int iMode, uint32_t Colora,
                        uint32_t Colorb, uint32_t Colorc, uint32_t Colord, QImage& descBmp, int Width,
                        int Height);

}  // namespace kav::layers
