/*
 * Divides the pixels a second by the share of one thread, rounds up and limits the result to the
 * cores.
 */
#include "player/video/video/decoder_threads.h"

#include <algorithm>
#include <cmath>

namespace kav::playcontrol {

int DecoderThreadsFor(int width, int height, double picturesPerSecond, int cores) {
    const int most = std::max(cores, 1);
    if (width <= 0 || height <= 0) return most;
    const double rate = picturesPerSecond > 0 && std::isfinite(picturesPerSecond) ? picturesPerSecond : 30.0;
    const double pixelsPerSecond = static_cast<double>(width) * height * rate;
    const double needed = std::ceil(pixelsPerSecond / static_cast<double>(kPixelsPerDecoderThread));
    // Clamped while still a double, since a huge value would not fit an int. 3840 x 2160 at 60
    // needs 8 threads; 4 cores give 4.
    return static_cast<int>(std::clamp(needed, 1.0, static_cast<double>(most)));
}

}  // namespace kav::playcontrol
