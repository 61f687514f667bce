#pragma once
// Turning a captured rectangle into the picture sent to the LED screen: nearest-neighbour scaling of
// 4-byte B G R A pixels, then 3-byte R G B pixels.
#include <cstdint>
#include <span>
#include <vector>

namespace kav::fencel {

// Scales a sourceWidth × sourceHeight B G R A picture to destWidth × destHeight by point sampling:
// destination pixel (x, y) takes the source pixel under its centre, column
// ((2x + 1) × sourceWidth) div (2 × destWidth), row likewise. `dest` holds destWidth × destHeight × 4
// bytes.
void ScaleNearestBgra(std::span<const std::uint8_t> source, int sourceWidth, int sourceHeight,
                      std::span<std::uint8_t> dest, int destWidth, int destHeight);

// The R G B picture of ledWidth × ledHeight pixels made from a captureWidth × captureHeight B G R A
// capture: scaled when the sizes differ, converted as it is when they are equal.
std::vector<std::uint8_t> MakeLedPicture(std::span<const std::uint8_t> capture, int captureWidth,
                                         int captureHeight, int ledWidth, int ledHeight);

}  // namespace kav::fencel
