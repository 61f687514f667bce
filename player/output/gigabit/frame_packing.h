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

// Packs the whole frame into `rgb` (at least RgbBytes() long), with the processor's byte shuffles where
// it has them. False, with nothing written, for an unusable frame or a short buffer.
bool PackRgb(const BgraFrame& frame, std::span<uint8_t> rgb);

// Converts rows read at `pitch` bytes per row into width x height x 3 bytes. Empty when the pitch is
// not positive or the source is too short.
std::vector<uint8_t> PackFrameRgb(std::span<const uint8_t> bgrx, int width, int height, int pitch);

}  // namespace kav::output
