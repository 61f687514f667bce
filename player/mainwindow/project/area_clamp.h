#pragma once
// Moving an area rectangle inside its screen, as the project loader and the play-window set-up do.
#include <cstdint>
#include <string_view>

namespace kav::mainwindow {

// A rectangle by its edges, right and bottom exclusive.
struct AreaClampRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A rectangle that reaches past the right (bottom) edge is moved left (up) to end at the edge when it
// is narrower (lower) than the screen, otherwise it takes the screen's full width (height); one that
// lies inside comes back unchanged. Out: the resulting left, top, width and height. Returns true when
// the result is narrower than `area_minw` or lower than `area_minh`. `area_style` is not used.
bool setrenderareasize(std::string_view area_style, int32_t screen_w, int32_t screen_h, int32_t area_minw,
                       int32_t area_minh, const AreaClampRect& area_rect, int32_t& x, int32_t& y, int32_t& w,
                       int32_t& h);

}  // namespace kav::mainwindow
