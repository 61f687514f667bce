/*
 * Composes an element's final PNG: a transparent canvas, then the background if it is switched on,
 * then the turned content inside the border. One settings struct picks the kind of background, and
 * it is saved to and loaded from JSON through one shared field list. The composing function that
 * takes PNG bytes is the plainer one: it draws no background and uses the picture's own
 * transparency.
 */
#include "player/model/core/element_background.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "player/model/core/colors.h"
#include "player/model/core/image_helpers.h"
#include "player/model/core/json_fields.h"
#include "player/model/core/picture_fit.h"
#include "player/model/core/textures.h"

namespace kav::model {
namespace {

int BackgroundAlpha(int32_t percent) {
    // Percent to a byte: 50 gives 127.5, which rounds to the even 128 under the default rounding
    // mode, and 120 is held at 255.
    return static_cast<int>(std::clamp(std::nearbyint(percent / 100.0 * 255.0), 0.0, 255.0));
}

void DrawBackground(QPainter& painter, const ElementBackground& bg, int width, int height, int rotate) {
    const QSize size(width, height);
    const double opacity = std::clamp(bg.FBkAlpha / 100.0, 0.0, 1.0);
    switch (bg.FBkShowMode) {
        case kBackgroundTexture:
        case kBackgroundAnimatedTexture: {
            const QImage texture = bg.FBkShowMode == kBackgroundTexture ? LoadStaticTexture(bg.FBKlomaraA)
                                                                        : LoadAnimatedTexture(bg.FBKlomaraB);
            DrawTiled(painter, MultiplyAlpha(RotateByCode(texture, rotate), opacity), size);
            break;
        }
        case kBackgroundGradient: {
            const QImage gradient = QImage::fromData(
                MakeGradientPngStream(bg.FBKgradientstyle, bg.Colours(), height, width), "PNG");
            DrawTiled(painter, MultiplyAlpha(RotateByCode(gradient, rotate), opacity), size);
            break;
        }
        case kBackgroundPicture: {
            // No name or an unreadable file leaves the canvas as it was, so the content is drawn
            // without a background.
            if (bg.FBkPicName.empty()) break;
            const QImage picture(QString::fromStdString(bg.FBkPicName));
            if (picture.isNull()) break;
            DrawFitted(painter, MultiplyAlpha(RotateByCode(picture, rotate), opacity), size,
                       bg.FBkPicShowMode);
            break;
        }
        case kBackgroundColour:
            painter.fillRect(QRect(0, 0, width, height),
                             ColorFromBgr(bg.FBkColor, BackgroundAlpha(bg.FBkAlpha)));
            break;
        default:
            break;
    }
}

QImage TransparentCanvas(int width, int height) {
    // A negative size becomes 0, and a QImage without width or height is null, which the composing
    // functions test before painting.
    QImage canvas(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QRect InsideBorder(int width, int height, int borderWidth) {
    return QRect(borderWidth, borderWidth, width - 2 * borderWidth, height - 2 * borderWidth);
}

}  // namespace

void WriteBackgroundBlock(JsonObjectWriter& writer, const ElementBackground& bg) {
    // Writer and reader go through the same BackgroundFields, so a key added there is both saved
    // and loaded.
    BackgroundFields(writer, bg);
}

void ReadBackgroundBlock(const Json& object, ElementBackground& bg) {
    JsonFieldReader reader(object);
    BackgroundFields(reader, bg);
}

QByteArray ComposeElementPng(const QImage& content, int width, int height, int borderWidth, int rotate,
                             const ElementBackground& background) {
    QImage canvas = TransparentCanvas(width, height);
    if (!canvas.isNull()) {
        // The painter lives only in this block, so it has finished with the canvas before
        // EncodePng reads it.
        QPainter painter(&canvas);
        const QImage turned = RotateByCode(KeyOutBlack(content), rotate);
        if (background.FBkground) DrawBackground(painter, background, width, height, rotate);
        // drawImage scales the picture to the rectangle: a 100 x 50 element with border 2 gets it
        // at 96 x 46 from (2, 2), while the background covers the border strip too.
        if (!turned.isNull()) painter.drawImage(InsideBorder(width, height, borderWidth), turned);
    }
    return EncodePng(canvas);
}

QByteArray ComposeElementPngFromPng(const QByteArray& contentPng, int width, int height, int borderWidth,
                                    int rotate) {
    QImage canvas = TransparentCanvas(width, height);
    if (!canvas.isNull()) {
        QPainter painter(&canvas);
        const QImage turned = RotateByCode(QImage::fromData(contentPng, "PNG"), rotate);
        if (!turned.isNull()) painter.drawImage(InsideBorder(width, height, borderWidth), turned);
    }
    return EncodePng(canvas);
}

}  // namespace kav::model
