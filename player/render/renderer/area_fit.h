#pragma once
// Fitting an area rectangle into a screen of a new size.
#include <cstdint>

namespace kav::render {

struct AreaRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    friend bool operator==(const AreaRect&, const AreaRect&) = default;
};

// An area sticking out to the right (bottom) is moved left (up) so that it ends at the screen's edge
// when it is narrower (lower) than the screen, otherwise it takes the screen's full width (height).
// Returns true when the fitted area is narrower than `area_minw` or lower than `area_minh`.
bool setrenderareasize(int32_t screenWidth, int32_t screenHeight, int32_t area_minw, int32_t area_minh,
                       const AreaRect& area, AreaRect& fitted);

}  // namespace kav::render
