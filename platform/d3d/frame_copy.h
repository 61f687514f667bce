#pragma once
// Copies a finished back buffer into 32-bit image rows, in bands run by the caller's threads.
#include <cstddef>
#include <cstdint>

#include "platform/d3d/presenter.h"

namespace kav::d3d {

class Surface;

// Writes every row of `backBuffer` to `bits` (rows `stride` bytes apart, at least its width x 4).
// An X8R8G8B8 buffer gets its alpha bytes set to full, as an RGB32 image wants; other formats are
// copied as they are.
void CopyFrameInBands(const Surface& backBuffer, std::uint8_t* bits, std::ptrdiff_t stride,
                      const BandRunner& bands);
// The same on the calling thread alone.
void CopyFrame(const Surface& backBuffer, std::uint8_t* bits, std::ptrdiff_t stride);

}  // namespace kav::d3d
