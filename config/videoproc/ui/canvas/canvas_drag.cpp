#include "config/videoproc/ui/canvas/canvas_drag.h"

#include <algorithm>
#include <optional>

#include "config/videoproc/ui/canvas/canvas_geometry.h"

namespace kav::vp {

std::array<TCanvasPoint, 8> GrabPointOrigins(const TCanvasRect& r) {
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int32_t midY = T + (B - T) / 2 - 3;
    const int32_t midX = L + (R - L) / 2 - 3;
    return {TCanvasPoint{L, T},        TCanvasPoint{L, midY},      TCanvasPoint{L, B - 7},
            TCanvasPoint{midX, B - 7}, TCanvasPoint{R - 7, B - 7}, TCanvasPoint{R - 7, midY},
            TCanvasPoint{R - 7, T},    TCanvasPoint{midX, T}};
}

std::array<TCanvasRect, 8> GrabPointRects(const TCanvasRect& r) {
    std::array<TCanvasRect, 8> squares{};
    const auto origins = GrabPointOrigins(r);
    for (size_t i = 0; i < origins.size(); ++i)
        squares[i] = {origins[i].x, origins[i].y, origins[i].x + kGrabSize, origins[i].y + kGrabSize};
    return squares;
}

TSizingBorder HitTestGrabPoints(const std::array<TCanvasRect, 8>& squares, int32_t x, int32_t y) {
    static constexpr std::array<TSizingBorder, 8> kBorders = {
        TSizingBorder::sbTopLeft,  TSizingBorder::sbLeft,        TSizingBorder::sbBottomLeft,
        TSizingBorder::sbBottom,   TSizingBorder::sbBottomRight, TSizingBorder::sbRight,
        TSizingBorder::sbTopRight, TSizingBorder::sbTop};
    for (size_t i = 0; i < squares.size(); ++i)
        if (squares[i].Contains(x, y)) return kBorders[i];
    return TSizingBorder::sbNone;
}

TCanvasPointer PointerOf(TSizingBorder border) {
    switch (border) {
        case TSizingBorder::sbTopLeft:
        case TSizingBorder::sbBottomRight:
            return TCanvasPointer::SizeNWSE;
        case TSizingBorder::sbTopRight:
        case TSizingBorder::sbBottomLeft:
            return TCanvasPointer::SizeNESW;
        case TSizingBorder::sbLeft:
        case TSizingBorder::sbRight:
            return TCanvasPointer::SizeWE;
        case TSizingBorder::sbTop:
        case TSizingBorder::sbBottom:
            return TCanvasPointer::SizeNS;
        case TSizingBorder::sbNone:
            break;
    }
    return TCanvasPointer::Arrow;
}

namespace {

enum class Edge : uint8_t { Left, Top, Right, Bottom };

int32_t EdgeOf(const TCanvasRect& r, Edge e) {
    switch (e) {
        case Edge::Left:
            return r.left;
        case Edge::Top:
            return r.top;
        case Edge::Right:
            return r.right;
        case Edge::Bottom:
            break;
    }
    return r.bottom;
}

// The first output edge `e` for which d = sign x (value - edge) satisfies 0 < d <= s (s = two
// canvas pixels in screen pixels).
std::optional<int32_t> SnapTarget(int32_t value, Edge e, int sign, const TDragBounds& b) {
    const double s = 200.0 / b.scale;
    for (const TCanvasRect& out : b.outputs) {
        const int32_t edge = EdgeOf(out, e);
        const int32_t d = sign * (value - edge);
        if (d > 0 && d <= s) return edge;
    }
    return std::nullopt;
}

// Moving along one axis: `lo`/`hi` are the area's edges, `moved` the pointer's direction
// (+1 forward, -1 back, 0 not moved), `size` the held extent, `limit` the screen extent. Returns
// whether the area was held at a screen border (then the anchor stays).
bool MoveAxis(int32_t& lo, int32_t& hi, int moved, Edge loEdge, Edge hiEdge, int32_t size, int32_t limit,
              const TDragBounds& b) {
    if (moved != 0) {
        // Forward: a low edge just past an output's low edge goes back onto it, else a high edge just
        // short of an output's high edge goes onto it; backward the mirror of both.
        if (const auto at = SnapTarget(lo, loEdge, moved, b)) {
            lo = *at;
            hi = lo + size;
        } else if (const auto at2 = SnapTarget(hi, hiEdge, -moved, b)) {
            hi = *at2;
            lo = hi - size;
        }
    }
    if (lo < 0) {
        lo = 0;
        hi = size;
        return true;
    }
    if (hi > limit) {
        lo = limit - size;
        hi = limit;
        return true;
    }
    return false;
}

int Direction(int32_t now, int32_t anchor) {
    return now > anchor ? 1 : (now < anchor ? -1 : 0);
}

bool HasLeft(TSizingBorder b) {
    return b == TSizingBorder::sbLeft || b == TSizingBorder::sbTopLeft || b == TSizingBorder::sbBottomLeft;
}
bool HasRight(TSizingBorder b) {
    return b == TSizingBorder::sbRight || b == TSizingBorder::sbTopRight || b == TSizingBorder::sbBottomRight;
}
bool HasTop(TSizingBorder b) {
    return b == TSizingBorder::sbTop || b == TSizingBorder::sbTopLeft || b == TSizingBorder::sbTopRight;
}
bool HasBottom(TSizingBorder b) {
    return b == TSizingBorder::sbBottom || b == TSizingBorder::sbBottomLeft ||
           b == TSizingBorder::sbBottomRight;
}

// A resized low edge (left or top): pulled back onto an output's low edge it has just crossed.
void ResizeLow(int32_t& lo, int32_t hi, int32_t delta, int moved, Edge e, int32_t minSize,
               const TDragBounds& b) {
    lo += delta;
    if (moved != 0)
        if (const auto at = SnapTarget(lo, e, moved, b)) lo = *at;
    lo = std::max(lo, 0);
    if (hi - lo < minSize) lo = hi - minSize;
}

// A resized high edge (right or bottom): pulled forward onto an output's high edge it is just short of.
void ResizeHigh(int32_t lo, int32_t& hi, int32_t delta, int moved, Edge e, int32_t limit, int32_t minSize,
                const TDragBounds& b) {
    hi += delta;
    if (moved != 0)
        if (const auto at = SnapTarget(hi, e, -moved, b)) hi = *at;
    hi = std::min(hi, limit);
    if (hi - lo < minSize) hi = lo + minSize;
}

}  // namespace

void DragStep(TDragState& st, TSizingBorder border, int32_t x, int32_t y, const TDragBounds& b) {
    const int32_t dx = DpToLp(x - st.ileft, b.scale);
    const int32_t dy = DpToLp(y - st.itop, b.scale);
    const int movedX = Direction(x, st.ileft);
    const int movedY = Direction(y, st.itop);
    TCanvasRect& r = st.rect;
    if (border == TSizingBorder::sbNone) {
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        if (!MoveAxis(r.left, r.right, movedX, Edge::Left, Edge::Right, b.orgwidth, b.width, b)) st.ileft = x;
        if (!MoveAxis(r.top, r.bottom, movedY, Edge::Top, Edge::Bottom, b.orgheight, b.height, b))
            st.itop = y;
        return;
    }
    if (HasLeft(border)) ResizeLow(r.left, r.right, dx, movedX, Edge::Left, b.minw, b);
    if (HasRight(border)) ResizeHigh(r.left, r.right, dx, movedX, Edge::Right, b.width, b.minw, b);
    if (HasTop(border)) ResizeLow(r.top, r.bottom, dy, movedY, Edge::Top, b.minh, b);
    if (HasBottom(border)) ResizeHigh(r.top, r.bottom, dy, movedY, Edge::Bottom, b.height, b.minh, b);
    st.ileft = x;
    st.itop = y;
}

}  // namespace kav::vp
