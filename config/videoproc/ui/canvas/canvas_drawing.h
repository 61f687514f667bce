#pragma once
// The pictures of the layout canvas, drawn into 32-bit ARGB images: the background (screen fill,
// output labels and outlines), one area's bitmap, the grab points of the selection and the outline
// with numbers that follows the pointer during a drag.
#include <QImage>
#include <string>

#include "config/videoproc/ui/canvas/canvas_records.h"

namespace kav::vp {

// Alpha of an area's fill.
inline constexpr int kAreaAlpha = 156;

// An opaque Qt colour of a platform colour (system colours resolved).
QColor CanvasColor(TColor color, int alpha = 255);

// The label of output k (1..4) for a splicing mode, or "" when the output gets none.
std::string OutputLabel(int k, int32_t inputmode, uint16_t outcount);

struct TBackgroundStyle {
    TColor backcolor = 0;
    TColor framecolor = 0;
    TColor fontcolor = 0;
    int32_t inputmode = 0;
    uint16_t outcount = 1;
};

// Background picture of w x h canvas pixels with the outputs at their canvas rectangles.
QImage DrawBackground(int32_t w, int32_t h, const showspltrectinfo& outputs, const TBackgroundStyle& style);

// One area's bitmap at its canvas size: fill at alpha 156, caption from the top-left corner in
// `captionColor`, fitted into the area (caption_fit.h), flipped by its mirror mode.
QImage DrawAreaBitmap(const areainputrect& area, TColor captionColor);

// Grab points of a w x h rectangle.
QImage DrawGrabPoints(int32_t w, int32_t h, TColor color);

// Drag outline of w x h canvas pixels with the screen rectangle's left, top, width and height.
QImage DrawDragFrame(int32_t w, int32_t h, const TCanvasRect& screenRect, TColor framecolor,
                     TColor fontcolor);

// Draws `picture` onto `target` at (x, y), blending by its alpha.
void DrawOnto(QImage& target, const QImage& picture, int32_t x, int32_t y);

}  // namespace kav::vp
