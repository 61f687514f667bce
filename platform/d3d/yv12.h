#pragma once
// YV12 pictures as RGB: BT.601 limited range, in whole numbers. A YV12 surface holds the luma plane
// (pitch bytes a row), then the V plane and the U plane (pitch / 2 bytes a row, height / 2 rows each).
#include <cstdint>
#include <span>

#include "platform/d3d/surface.h"

namespace kav::d3d {

// The opaque 0xAARRGGBB colour of one sample: each channel is the BT.601 value (coefficients to six
// decimals) rounded half up and clamped to 0..255.
uint32_t Yv12ToArgb(uint8_t y, uint8_t u, uint8_t v);

// Converts out.size() pixels of row `y` of a YV12 surface, from column `left`. Every two columns and
// rows share one chroma sample; a surface without whole chroma rows reads neutral chroma.
void Yv12RowToArgb(const Surface& surface, int y, int left, std::span<uint32_t> out);

}  // namespace kav::d3d
