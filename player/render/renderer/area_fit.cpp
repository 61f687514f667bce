#include "player/render/renderer/area_fit.h"

namespace kav::render {

namespace {

// One axis: start and length fitted into [0, limit).
void FitAxis(int32_t limit, int32_t& start, int32_t& length) {
    if (start + length <= limit) return;
    if (length < limit) {
        start = limit - length;
    } else {
        start = 0;
        length = limit;
    }
}

}  // namespace

bool setrenderareasize(int32_t screenWidth, int32_t screenHeight, int32_t area_minw, int32_t area_minh,
                       const AreaRect& area, AreaRect& fitted) {
    fitted = area;
    FitAxis(screenWidth, fitted.x, fitted.w);
    FitAxis(screenHeight, fitted.y, fitted.h);
    return fitted.w < area_minw || fitted.h < area_minh;
}

}  // namespace kav::render
