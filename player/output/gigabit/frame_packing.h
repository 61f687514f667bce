#pragma once
// A finished frame as the gigabit sender takes it: rows of B, G, R, X pixels packed into R, G, B bytes,
// top row first, no gap between rows.
#include <cstdint>
#include <functional>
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

// Runs work(band) for band 0 .. count - 1, maybe on several threads, and returns when all have.
using PackBands = std::function<void(int count, const std::function<void(int band)>& work)>;

// Packs rows `firstRow` .. `endRow` - 1 of `frame` into `rgb`, which holds the whole packed frame.
void PackRgbRows(const BgraFrame& frame, int firstRow, int endRow, std::span<uint8_t> rgb);
// Packs the whole frame into `rgb` (at least RgbBytes() long); in bands on `bands` when given and the
// frame is large enough to gain from it. False, with nothing written, for an unusable frame or a short
// buffer.
bool PackRgb(const BgraFrame& frame, std::span<uint8_t> rgb, const PackBands& bands = nullptr);

// Converts rows read at `pitch` bytes per row into width x height x 3 bytes. Empty when the pitch is
// not positive or the source is too short.
std::vector<uint8_t> PackFrameRgb(std::span<const uint8_t> bgrx, int width, int height, int pitch);

}  // namespace kav::output
