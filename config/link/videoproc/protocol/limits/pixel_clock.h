#pragma once
// The pixel-clock bound of a video output: an output with clock C MHz carries a visible width w and
// height h at frame rate t when (w + horizontal blanking) x (h + vertical blanking) x t <= C x 1000000.
#include <cstdint>
#include <optional>

namespace kav::vp {

// The largest other dimension at `rate` Hz when one dimension is `size`: C x 1000000 / (size +
// blankSame) / rate - blankOther, with truncating division. Negative when even the blanking does not
// fit; nothing when size + blankSame or the rate is not positive.
std::optional<int64_t> PixelClockBound(uint32_t clockMHz, int64_t size, uint32_t blankSame, int64_t rate,
                                       uint32_t blankOther);

}  // namespace kav::vp
