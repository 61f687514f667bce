/*
 * Places and draws pictures with the shared page pack geometry, so the rectangles are computed
 * elsewhere and only applied here.
 */
#include "player/model/core/picture_fit.h"

#include <QPainter>
#include <QTransform>

#include "player/foundation/pagepack/picture_fit.h"
#include "player/foundation/shared/rotation_codes.h"

namespace kav::model {

std::optional<FitPlacement> PlaceFitted(QSize picture, QSize target, int mode) {
    // Tiling is refused because it can need many rectangles, while this returns just the first.
    if (mode != kFitStretch && mode != kFitAspect && mode != kFitCut) return std::nullopt;
    const auto draws = kav::foundation::FitPicture(mode, target, picture, 0);
    if (draws.empty()) return std::nullopt;
    return FitPlacement{draws.front().source, draws.front().target};
}

void DrawTiled(QPainter& painter, const QImage& picture, QSize target) {
    for (const auto& tile : kav::foundation::FitPicture(kFitTile, target, picture.size(), 0))
        painter.drawImage(tile.target.topLeft(), picture);
}

void DrawFitted(QPainter& painter, const QImage& picture, QSize target, int mode) {
    if (mode == kFitTile) {
        DrawTiled(painter, picture, target);
        return;
    }
    const auto placement = PlaceFitted(picture.size(), target, mode);
    if (placement) painter.drawImage(placement->target, picture, placement->source);
}

QImage RotateByCode(const QImage& picture, int code) {
    const int32_t degrees = kav::foundation::RotationCodeDegrees(code);
    if (degrees == 0) return picture;
    // A quarter turn swaps the sides: 40 x 30 becomes 30 x 40.
    return picture.transformed(QTransform().rotate(degrees));
}

}  // namespace kav::model
