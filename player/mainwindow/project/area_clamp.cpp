/*
 * Adapts the project side's rectangle given by edges to the renderer's area fit, which works with
 * left, top, width and height, so both places clamp by one rule.
 */
#include "player/mainwindow/project/area_clamp.h"

#include "player/render/renderer/area_fit.h"

namespace kav::mainwindow {

bool setrenderareasize(std::string_view /*area_style*/, int32_t screen_w, int32_t screen_h, int32_t area_minw,
                       int32_t area_minh, const AreaClampRect& area_rect, int32_t& x, int32_t& y, int32_t& w,
                       int32_t& h) {
    // Exclusive edges need no correction: left 10 and right 50 give width 40.
    const kav::render::AreaRect area{area_rect.left, area_rect.top, area_rect.right - area_rect.left,
                                     area_rect.bottom - area_rect.top};
    kav::render::AreaRect fitted;
    const bool tooSmall =
        kav::render::setrenderareasize(screen_w, screen_h, area_minw, area_minh, area, fitted);
    // Written even when the result is too small.
    x = fitted.x;
    y = fitted.y;
    w = fitted.w;
    h = fitted.h;
    return tooSmall;
}

}  // namespace kav::mainwindow
