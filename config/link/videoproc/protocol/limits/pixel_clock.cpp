/*
 * Solves the pixel-clock inequality for one dimension in 64-bit integers; 165 MHz, 1920 columns
 * and 60 Hz without blanking give 85937 / 60 = 1432 lines.
 */
#include "config/link/videoproc/protocol/limits/pixel_clock.h"

namespace kav::vp {

std::optional<int64_t> PixelClockBound(uint32_t clockMHz, int64_t size, uint32_t blankSame, int64_t rate,
                                       uint32_t blankOther) {
    const int64_t total = size + blankSame;
    if (total <= 0 || rate <= 0) return std::nullopt;
    constexpr int64_t kHzPerMHz = 1000000;
    return static_cast<int64_t>(clockMHz) * kHzPerMHz / total / rate - static_cast<int64_t>(blankOther);
}

}  // namespace kav::vp
