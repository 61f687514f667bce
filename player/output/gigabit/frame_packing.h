#pragma once
// A finished frame as the gigabit sender takes it: rows of B, G, R, X pixels packed into R, G, B bytes,
// top row first, no gap between rows.
#include <cstdint>
#include <span>
#include <vector>

namespace kav::output {

// Rows of B, G, R, X pixels, `pitch` bytes apart.
struct BgraFrame {
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    // Positive size, a pitch that holds a row, and pixels to read.
    bool Usable() const { return bits != nullptr && width > 0 && height > 0 && pitch >= width * 4; }
    std::size_t RgbBytes() const { return static_cast<std::size_t>(width) * height * 3; }
};

// How rows are packed: one 64-byte permutation per sixteen pixels (AVX-512 VBMI), two 32-byte shuffles
// and permutations per sixteen pixels (AVX2), four 16-byte shuffles per sixteen pixels (SSSE3), or whole
// words. All give the same bytes.
enum class PackWay { kPermute, kShuffleWide, kShuffle, kWords };

// Whether this processor runs `way`.
bool PackWayAvailable(PackWay way);
// The fastest way this processor runs, chosen once.
PackWay FastestPackWay();

// Packs `width` B, G, R, X pixels into 3 * width bytes of R, G, B.
void PackRgbRow(const uint8_t* bgrx, int width, uint8_t* rgb, PackWay way = FastestPackWay());

// Packs the whole frame into `rgb` (at least RgbBytes() long). False, with nothing written, for an
// unusable frame or a short buffer.
bool PackRgb(const BgraFrame& frame, std::span<uint8_t> rgb, PackWay way = FastestPackWay());

// Converts rows read at `pitch` bytes per row into width x height x 3 bytes. Empty when the pitch is
// not positive or the source is too short.
std::vector<uint8_t> PackFrameRgb(std::span<const uint8_t> bgrx, int width, int height, int pitch);

}  // namespace kav::output
