#pragma once
// Fitting an area rectangle into a screen of a new size.
#include <cstdint>
#include <memory>
#include <vector>

namespace kav::model {
class TPlayD3DBillList;
}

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

// Gives every program the screen's size and fits its areas (last to first): an area that fits stays,
// one that sticks out is moved or narrowed, one that ends up below 16 x 8 is removed with its
// elements. The areas of a program that lost one are renumbered (index from 1, child index from 0).
void fitareastoscreen(std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& programs,
                      int32_t screenWidth, int32_t screenHeight);

}  // namespace kav::render
