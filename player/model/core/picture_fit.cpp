#include "player/model/core/picture_fit.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace kav::model {

std::optional<FitPlacement> PlaceFitted(QSize picture, QSize target, int mode) {
    if (picture.isEmpty() || target.isEmpty()) return std::nullopt;
    const int sw = picture.width(), sh = picture.height();
    const int tw = target.width(), th = target.height();
    switch (mode) {
        case kFitStretch:
            return FitPlacement{QRect(0, 0, sw, sh), QRect(0, 0, tw, th)};
        case kFitAspect: {
            const double ratio = double(sw) / double(sh);
            int w, h;
            if (double(tw) / sw > double(th) / sh) {
                h = th;
                w = static_cast<int>(std::lround(th * ratio));
            } else {
                w = tw;
                h = static_cast<int>(std::lround(tw / ratio));
            }
            return FitPlacement{QRect(0, 0, sw, sh), QRect((tw - w) / 2, (th - h) / 2, w, h)};
        }
        case kFitCut: {
            const int w = std::min(sw, tw), h = std::min(sh, th);
            return FitPlacement{QRect((sw - w) / 2, (sh - h) / 2, w, h),
                                QRect((tw - w) / 2, (th - h) / 2, w, h)};
        }
        default:
            return std::nullopt;
    }
}

void DrawTiled(QPainter& painter, const QImage& picture, QSize target) {
    if (picture.isNull() || target.isEmpty()) return;
    for (int y = 0; y < target.height(); y += picture.height())
        for (int x = 0; x < target.width(); x += picture.width())
            painter.drawImage(QPoint(x, y), picture);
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
    int degrees = 0;
    switch (code) {
        case 1:
            degrees = 180;
            break;
        case 2:
            degrees = 90;
            break;
        case 3:
            degrees = 270;
            break;
        default:
            return picture;
    }
    return picture.transformed(QTransform().rotate(degrees));
}

}  // namespace kav::model
