#pragma once
// Placing a picture on a target: 0 stretched over it, 1 fitted inside keeping its proportions and
// centred, 2 at its own size centred with only its middle part shown where it is larger, 3 tiled
// from the top-left corner. Rotation of pictures by the rotation codes.
#include <QImage>
#include <QRect>
#include <QSize>
#include <optional>

class QPainter;

namespace kav::model {

enum FitMode : int { kFitStretch = 0, kFitAspect = 1, kFitCut = 2, kFitTile = 3 };

struct FitPlacement {
    QRect source;  // part of the picture that is drawn
    QRect target;  // where it goes
};

// Where modes 0..2 put a picture of `picture` size on `target`; nothing for other modes or empty sizes.
// The placement is the page packs' (player/foundation/pagepack/picture_fit.h): a fitted length is
// rounded to the nearest pixel, halves to even.
std::optional<FitPlacement> PlaceFitted(QSize picture, QSize target, int mode);
// Draws `picture` on the rectangle (0, 0, target) by mode 0..3; other modes draw nothing.
void DrawFitted(QPainter& painter, const QImage& picture, QSize target, int mode);
// Copies of `picture` at its own size in rows and columns from the top-left until `target` is covered.
void DrawTiled(QPainter& painter, const QImage& picture, QSize target);
// Turns a picture by a rotation code: 0 unchanged, 1 half a turn, 2 a quarter turn clockwise, 3 three
// quarter turns clockwise.
QImage RotateByCode(const QImage& picture, int code);

}  // namespace kav::model
