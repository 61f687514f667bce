#pragma once
// The colour conversion of a planar 4:2:0 picture of studio range (BT.601) into opaque 32-bit pixels of
// the frame's layout (bytes blue, green, red, alpha), at the picture's own size: each chroma sample
// serves the two by two pixels it covers. Rows go in pairs (the chroma terms are worked out once for the
// two rows that share them), 32 pixels at a time through vector registers where the processor has them, the
// last few pixels of a row one by one with the same arithmetic, so that every pixel comes out the same
// whichever path wrote it (16-bit fixed point: each product rounded to 1/64 of a level, the sum rounded to
// whole levels and clamped to 0..255); a large picture's rows are written past the caches, as the next to
// read them is the display server or another thread, not this one, and the planes' rows a few pairs ahead
// are fetched from memory while a pair is converted.
#include <cstdint>

namespace kav::playcontrol {

// Writes `width` pixels of each of `height` rows at `rows` (`pitch` bytes apart) and nothing else.
// `planes` are luma, blue-difference and red-difference, `strides` their bytes a row; the chroma planes
// hold (width + 1) / 2 samples a row and a row for every two luma rows.
void Yuv420ToBgra(const uint8_t* const planes[3], const int strides[3], int width, int height, uint8_t* rows,
                  int pitch);

// Whether `width` x `height` pixels are written past the caches.
bool StreamedRows(int width, int height);

}  // namespace kav::playcontrol
