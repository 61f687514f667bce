#pragma once
// How many threads decode a video: as many as its picture rate needs, not one per core. Each thread
// of a frame-threaded decoder keeps its own pictures and wakes the others for every picture, so that
// spare threads cost time and memory without showing a picture sooner.
#include <cstdint>

namespace kav::playcontrol {

// The picture rate one decoding thread is given: full HD at 30 pictures a second.
inline constexpr int64_t kPixelsPerDecoderThread = int64_t{1920} * 1080 * 30;

// Threads for pictures of width x height at `picturesPerSecond` (30 when unknown, zero or less) on
// `cores` cores: one per kPixelsPerDecoderThread of pixels a second, rounded up, at least one and at
// most the cores. A picture of unknown size gets one thread per core.
int DecoderThreadsFor(int width, int height, double picturesPerSecond, int cores);

}  // namespace kav::playcontrol
