/*
 * Converts a linear balance by the logarithm of its magnitude, then applies the reversed sign.
 */
#include "player/foundation/shared/media_helpers.h"

#include <cmath>
#include <cstdlib>

namespace kav::foundation {

int32_t LinearToDirectShowBalance(int32_t x) {
    const double magnitude = std::fabs(static_cast<double>(x));
    // The + 1 makes 0 give 0; a magnitude of 10000 gives ln(10001) * 1085.73, rounded to 10000.
    const auto r = static_cast<int32_t>(std::lround(std::log(magnitude + 1.0) * 1085.73));
    return x >= 0 ? -r : r;
}

}  // namespace kav::foundation
