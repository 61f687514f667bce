#pragma once
// The layout canvas's arithmetic: mapping between screen pixels (of the LED screen) and canvas
// pixels at a scale in percent, the fitted scale and centred placement of the picture, fitting an
// area into the screen, and the output rectangles of each splicing mode.
#include <array>
#include <cstdint>

#include "config/videoproc/ui/canvas/canvas_records.h"

namespace kav::vp {

// v x num / den rounded to the nearest whole number, an exact half away from zero.
int32_t MulDivRound(int32_t v, int32_t num, int32_t den);

// Screen pixels to canvas pixels at `scale` percent, and back. Rectangles map corner by corner.
inline int32_t LpToDp(int32_t v, int32_t scale) {
    return MulDivRound(v, scale, 100);
}
inline int32_t DpToLp(int32_t c, int32_t scale) {
    return MulDivRound(c, 100, scale);
}
TCanvasRect LpToDpRect(const TCanvasRect& r, int32_t scale);
TCanvasRect DpToLpRect(const TCanvasRect& r, int32_t scale);

// The largest scale (5..149 percent) at which a screen of srcw x srch stays strictly inside a
// container of conw x conh in both directions, and the picture centred in the container.
showrectinfo FittedScale(int32_t srcw, int32_t srch, int32_t conw, int32_t conh);

// An area rectangle cut to the screen (0, 0, width, height); a side below the minimum moves the area
// to the right (bottom) edge of the screen at the minimum size.
TCanvasRect FitAreaToScreen(const TCanvasRect& r, int32_t width, int32_t height, int32_t minw, int32_t minh);

// Writes the output rectangles of splicing mode `inputmode` for a screen of w x h with `outcount`
// outputs; a mode (or a cross splicing without four outputs) that defines none leaves them as they
// are.
void CalcOutputRects(std::array<TCanvasRect, 4>& outputs, int32_t w, int32_t h, uint16_t outcount,
                     int32_t inputmode);

// The output rectangles mapped to canvas pixels as x/y/width/height.
showspltrectinfo OutputRectsOnCanvas(const std::array<TCanvasRect, 4>& outputs, int32_t scale);

}  // namespace kav::vp
