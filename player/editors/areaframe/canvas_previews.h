#pragma once
// The frames' previews on the edited screen's canvas, reached through the host's screen canvas: one
// way for every kind.
#include <cstdint>
#include <functional>

#include <QImage>

#include "player/editors/areaframe/area_frame_page.h"
#include "player/render/canvas/live_previews.h"

namespace kav::editors::areaframe {

// Starts the canvas's live date-time preview of an element (clock, timer, sensor) in its area; any
// running preview (picture, video or date-time) stops first. No effect without a canvas.
std::function<void(const kav::render::canvas::sdatetimeInfo&, kav::model::TElement*)> CanvasDatetimePlay(
    const AreaFrameHost& host);

// Shows a still picture in the area of that 0-based index on the canvas (the database table
// editor's preview). The picture goes by value: nothing is left to free when there is no canvas or
// no such area.
std::function<void(int32_t, QImage)> CanvasAreaBitmap(const AreaFrameHost& host);

}  // namespace kav::editors::areaframe
