#pragma once
// Where a picture goes on a canvas for each fit mode: 0 stretch, 1 fit inside keeping proportions
// and centred, 2 natural size centred and cut, 3 tiled at natural size. Pure geometry.
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace kav::foundation {

enum class FitMode : int32_t { Stretch = 0, Fit = 1, Centre = 2, Tile = 3 };

// One drawing: the `source` rectangle of the picture goes into the `target` rectangle of the canvas.
struct PictureDraw {
    QRect source;
    QRect target;
    friend bool operator==(const PictureDraw&, const PictureDraw&) = default;
};

// The drawings that place a picture of `picture` size on a canvas of `canvas` size. `border` is the
// area's border width, where tiling starts. An unknown mode, or an empty picture or canvas, gives
// no drawing.
std::vector<PictureDraw> FitPicture(int32_t mode, QSize canvas, QSize picture, int32_t border);

// a x b / c rounded to the nearest integer, halves to even (a, b >= 0, c > 0).
int64_t MulDivRoundHalfEven(int64_t a, int64_t b, int64_t c);

}  // namespace kav::foundation
