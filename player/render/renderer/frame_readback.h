#pragma once
// The finished frame as the gigabit sender takes it: packed R, G, B bytes, top row first.
#include <cstdint>
#include <span>
#include <vector>

namespace kav::render {

// Converts rows of B, G, R, X pixels read at `pitch` bytes per row into width x height x 3 bytes.
// Empty when the pitch is not positive or the source is too short.
std::vector<uint8_t> PackFrameRgb(std::span<const uint8_t> bgrx, int width, int height, int pitch);

}  // namespace kav::render
