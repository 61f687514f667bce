/*
 * Wraps the host's canvas lookup in callbacks that send date-time previews and area pictures to
 * the edited screen, and do nothing when there is no canvas.
 */
#include "player/editors/areaframe/canvas_previews.h"

#include "player/render/canvas/edit_canvas.h"
#include "player/render/canvas/screen_canvas.h"

namespace kav::editors::areaframe {

std::function<void(const kav::render::canvas::sdatetimeInfo&, kav::model::TElement*)> CanvasDatetimePlay(
    const AreaFrameHost& host) {
    // Copies the lookup function, not a reference to `host`, so the callback may outlive that
    // struct. The canvas is looked up on each call, never kept.
    return [screenCanvas = host.screenCanvas](const kav::render::canvas::sdatetimeInfo& info,
                                              kav::model::TElement* element) {
        kav::render::canvas::ScreenCanvas* canvas = screenCanvas ? screenCanvas() : nullptr;
        if (!canvas) return;
        canvas->clearpreview_play();
        canvas->datetimeplay(info, element);
    };
}

std::function<void(int32_t, QImage)> CanvasAreaBitmap(const AreaFrameHost& host) {
    return [screenCanvas = host.screenCanvas](int32_t index, QImage image) {
        kav::render::canvas::ScreenCanvas* canvas = screenCanvas ? screenCanvas() : nullptr;
        if (!canvas) return;
        canvas->canvas()->updateareabitmap(index, image);  // refuses (and logs) an unknown area
    };
}

}  // namespace kav::editors::areaframe
