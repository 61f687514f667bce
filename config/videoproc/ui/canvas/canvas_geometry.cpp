/*
 * Converts layout rectangles between screen and canvas pixels and works out where the outputs lie.
 * FittedScale picks the percentage at which the screen fits its container, CalcOutputRects divides
 * the screen among up to four outputs, and OutputRectsOnCanvas brings those rectangles to that
 * scale. FitAreaToScreen keeps an area within the screen and above its smallest size. The
 * functions hold no state.
 */
#include "config/videoproc/ui/canvas/canvas_geometry.h"

#include <algorithm>

namespace kav::vp {

// Computes v * num / den in 64 bits, rounding halves away from zero. The sign is set aside first,
// so 5 * 50 / 100 gives 600 / 200 = 3 and -5 gives -3. A zero divisor yields 0.
int32_t MulDivRound(int32_t v, int32_t num, int32_t den) {
    if (den == 0) return 0;
    const int64_t p = int64_t(v) * num;
    const int64_t d = den;
    const bool negative = (p < 0) != (d < 0);
    const int64_t ap = p < 0 ? -p : p;
    const int64_t ad = d < 0 ? -d : d;
    const int64_t q = (2 * ap + ad) / (2 * ad);
    return static_cast<int32_t>(negative ? -q : q);
}

TCanvasRect LpToDpRect(const TCanvasRect& r, int32_t scale) {
    return {LpToDp(r.left, scale), LpToDp(r.top, scale), LpToDp(r.right, scale), LpToDp(r.bottom, scale)};
}

TCanvasRect DpToLpRect(const TCanvasRect& r, int32_t scale) {
    return {DpToLp(r.left, scale), DpToLp(r.top, scale), DpToLp(r.right, scale), DpToLp(r.bottom, scale)};
}

showrectinfo FittedScale(int32_t srcw, int32_t srch, int32_t conw, int32_t conh) {
    int32_t scale = 149;
    for (int32_t n = 6; n <= 150; ++n) {
        // Stops at the first percentage where a side reaches the container and takes the one
        // before. A width of 1920 in 800 gives 806 at 42, so 41 is kept, with width 787 and left
        // margin 6. The result lies between 5 and 149; 5 is used even if it does not fit.
        if (LpToDp(srcw, n) >= conw || LpToDp(srch, n) >= conh) {
            scale = n - 1;
            break;
        }
    }
    showrectinfo info;
    info.imgscale = scale;
    info.imgwidth = LpToDp(srcw, scale);
    info.imgheight = LpToDp(srch, scale);
    info.imgleft = std::max((conw - info.imgwidth) / 2, 0);
    info.imgtop = std::max((conh - info.imgheight) / 2, 0);
    return info;
}

TCanvasRect FitAreaToScreen(const TCanvasRect& r, int32_t width, int32_t height, int32_t minw, int32_t minh) {
    TCanvasRect out{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                    std::min(r.bottom, height)};
    // An area wholly off the screen collapses to zero, and the minimum checks below then place it
    // in the bottom-right corner.
    if (out.right <= out.left || out.bottom <= out.top) out = {};
    // A too narrow area moves to the right border wherever it was: with width 1920 and minw 64,
    // 100..120 becomes 1856..1920.
    if (out.Width() < minw) {
        out.right = width;
        out.left = width - minw;
    }
    if (out.Height() < minh) {
        out.bottom = height;
        out.top = height - minh;
    }
    return out;
}

namespace {

TCanvasRect Xywh(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, x + w, y + h};
}

// Outputs stacked along one axis: `total` split over n outputs, the remainder to the last one used.
// Returns (offset, extent) per output.
std::array<std::pair<int32_t, int32_t>, 4> Split(int32_t total, uint16_t n) {
    std::array<std::pair<int32_t, int32_t>, 4> parts{};
    if (n >= 2 && n <= 4) {
        const int32_t each = total / n;
        const int32_t rest = total % n;
        int32_t at = 0;
        for (int k = 0; k < 4; ++k) {
            int32_t extent = 0;
            // A total of 1000 over 3 outputs gives 333, 333 and 334; the unused fourth gets offset
            // 1000 and extent 0.
            if (k < n) extent = k == n - 1 ? each + rest : each;
            parts[k] = {at, extent};
            at += extent;
        }
    } else {
        // Any other count (the console passes 1): the first output takes its share and the remainder.
        const int32_t divisor = n == 0 ? 1 : n;
        const int32_t first = total / divisor + total % divisor;
        parts[0] = {0, first};
        for (int k = 1; k < 4; ++k)
            parts[k] = {first, 0};
    }
    return parts;
}

}  // namespace

void CalcOutputRects(std::array<TCanvasRect, 4>& outputs, int32_t w, int32_t h, uint16_t n,
                     int32_t inputmode) {
    switch (static_cast<TCanvasInputMode>(inputmode)) {
        case TCanvasInputMode::Single:
            outputs = {Xywh(0, 0, w, h), TCanvasRect{}, TCanvasRect{}, TCanvasRect{}};
            break;
        case TCanvasInputMode::Cross: {
            // With any other count the caller's rectangles stay as they were, as they do for an
            // unknown mode.
            if (n != 4) break;
            const int32_t a = w / 2;
            const int32_t b = h / 2;
            // The right and bottom outputs take the odd pixel: a width of 1921 splits into 960 and
            // 961.
            outputs = {Xywh(0, 0, a, b), Xywh(a, 0, a + w % 2, b), Xywh(0, b, a, b + h % 2),
                       Xywh(a, b, a + w % 2, b + h % 2)};
            break;
        }
        case TCanvasInputMode::Vertical: {
            const auto parts = Split(h, n);
            for (int k = 0; k < 4; ++k)
                outputs[k] = Xywh(0, parts[k].first, w, parts[k].second);
            break;
        }
        case TCanvasInputMode::Horizontal: {
            const auto parts = Split(w, n);
            for (int k = 0; k < 4; ++k)
                outputs[k] = Xywh(parts[k].first, 0, parts[k].second, h);
            break;
        }
        case TCanvasInputMode::Copy:
            for (int k = 0; k < 4; ++k)
                outputs[k] = k < std::max<int>(n, 1) ? Xywh(0, 0, w, h) : TCanvasRect{};
            break;
        default:
            break;
    }
}

showspltrectinfo OutputRectsOnCanvas(const std::array<TCanvasRect, 4>& outputs, int32_t scale) {
    showspltrectinfo info;
    for (int k = 0; k < 4; ++k) {
        // Edges are scaled first and sizes taken from them, so outputs that share a screen edge
        // also share it on the canvas.
        const TCanvasRect r = LpToDpRect(outputs[k], scale);
        info.caprect[k] = {r.left, r.top, r.Width(), r.Height()};
    }
    return info;
}

}  // namespace kav::vp
