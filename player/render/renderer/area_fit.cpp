/*
 * Fits areas into a screen of a new size, one axis at a time, and applies the result to whole
 * programs. The rectangle functions only calculate; the program walk writes the new positions
 * back, removes areas that became too small and then renumbers the rest.
 */
#include "player/render/renderer/area_fit.h"

#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::render {

namespace {

// One axis: start and length fitted into [0, limit).
void FitAxis(int32_t limit, int32_t& start, int32_t& length) {
    // Only the far edge is checked, so a negative start is left alone. With a limit of 100, start
    // 80 and length 40 become start 60, while length 150 becomes start 0 and length 100.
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

void fitareastoscreen(std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& programs,
                      int32_t screenWidth, int32_t screenHeight) {
    for (auto& program : programs) {
        if (!program) continue;
        program->SetWidth(screenWidth);
        program->SetHeight(screenHeight);
        auto& areas = program->fPlayAreaList;
        bool removed = false;
        // Going from last to first, an erase shifts only areas that were already handled.
        for (size_t i = areas.size(); i-- > 0;) {
            kav::model::TElementContainer& area = *areas[i];
            const AreaRect rect{area.StartX(), area.StartY(), area.Width(), area.Height()};
            if (rect.x + rect.w <= screenWidth && rect.y + rect.h <= screenHeight) continue;
            AreaRect fitted;
            if (setrenderareasize(screenWidth, screenHeight, 16, 8, rect, fitted)) {
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            } else {
                area.SetStartX(fitted.x);
                area.SetStartY(fitted.y);
                area.SetWidth(fitted.w);
                area.SetHeight(fitted.h);
            }
        }
        if (removed) {
            for (size_t i = 0; i < areas.size(); ++i) {
                areas[i]->SetiIndex(static_cast<int32_t>(i) + 1);
                areas[i]->SetChildIndex(static_cast<int32_t>(i));
            }
        }
    }
}

}  // namespace kav::render
