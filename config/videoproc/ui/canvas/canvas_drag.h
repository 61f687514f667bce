#pragma once
// Grab points of the selected area and one step of a drag: moving an area, or resizing one edge or
// corner, with magnetic snapping to the output edges and the screen's borders as limits.
#include <array>
#include <cstdint>

#include "config/videoproc/ui/canvas/canvas_records.h"

namespace kav::vp {

inline constexpr int32_t kGrabSize = 6;

// Pointer shapes over the canvas.
enum class TCanvasPointer : uint8_t { Arrow, SizeNWSE, SizeWE, SizeNESW, SizeNS };

// Top-left corners of the eight 6 x 6 grab squares of a rectangle, in index order: top-left, left,
// bottom-left, bottom, bottom-right, right, top-right, top.
std::array<TCanvasPoint, 8> GrabPointOrigins(const TCanvasRect& r);
std::array<TCanvasRect, 8> GrabPointRects(const TCanvasRect& r);

// What a drag from (x, y) changes, and the pointer shape that shows it.
TSizingBorder HitTestGrabPoints(const std::array<TCanvasRect, 8>& squares, int32_t x, int32_t y);
TCanvasPointer PointerOf(TSizingBorder border);

// The held state of a drag.
struct TDragState {
    TCanvasRect rect;   // the area's screen rectangle
    int32_t ileft = 0;  // anchor: pointer position, canvas pixels
    int32_t itop = 0;
};

// What a drag step is bounded by.
struct TDragBounds {
    int32_t width = 0;  // the screen
    int32_t height = 0;
    int32_t scale = 100;
    int32_t minw = 0;  // smallest area
    int32_t minh = 0;
    int32_t orgwidth = 0;  // size of the area when the button went down (kept while moving)
    int32_t orgheight = 0;
    std::array<TCanvasRect, 4> outputs{};
};

// One pointer movement to (x, y) in canvas pixels.
void DragStep(TDragState& state, TSizingBorder border, int32_t x, int32_t y, const TDragBounds& bounds);

}  // namespace kav::vp
