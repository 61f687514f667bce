/*
 * Turns, stretches and fades pictures for the layers and encodes them as PNG. The public functions
 * check their input first and then share one Compose, which prepares the source, fills the
 * backdrop and draws over it. Bad input gives a null image or empty bytes, not an exception.
 */
#include "player/layers/core/gdi_picture.h"

#include <cmath>

#include <QBuffer>
#include <QPainter>
#include <QTransform>

#include "player/layers/core/layer_types.h"

namespace kav::layers {

// The codes do not follow the size of the angle: 1 is the half turn, 2 and 3 are the quarter
// turns, which swap width and height.
QImage RotatePicture(const QImage& source, int rotate) {
    switch (rotate) {
        case 1:
            return source.transformed(QTransform().rotate(180));
        case 2:
            return source.transformed(QTransform().rotate(90));
        case 3:
            return source.transformed(QTransform().rotate(270));
        default:
            return source;
    }
}

// The factor is not limited here: 55 gives 0.55, but 150 gives 1.5.
double AlphaFactor(int b_Alpha) {
    return RoundTwoDecimals(b_Alpha / 100.0);
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

namespace {

QImage Compose(const QImage& source, int b_Alpha, int w, int h, PictureBackground background) {
    // The key test below reads pixels as QRgb, so the format must be ARGB32. Keying is done on the
    // source before scaling and matches only exact black, whatever its alpha; 0x010101 stays
    // visible.
    QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    if (background == PictureBackground::KeyBlack) {
        // Colour key black to black: black pixels of the source become transparent.
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if ((row[x] & 0x00FFFFFFu) == 0) row[x] = 0;
            }
        }
    }
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(background == PictureBackground::OpaqueBlack ? 0xFF000000u : 0u);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(AlphaFactor(b_Alpha));
        painter.drawImage(QRect(0, 0, w, h), picture);
    }
    return target;
}

}  // namespace

QImage ComposeGDIPicture(const QImage& source, int rotate, int b_Alpha, int B_Width, int B_height,
                         PictureBackground background) {
    // A quarter turn does not affect this size check, because B_Width and B_height describe the
    // result, and the turned source is stretched to them.
    if (source.isNull() || B_Width <= 0 || B_height <= 0) return {};
    return Compose(RotatePicture(source, rotate), b_Alpha, B_Width, B_height, background);
}

QByteArray SetBMP_GDIPicture(const QImage& source, int rotate, int b_Alpha, int B_Width, int B_height,
                             PictureBackground background) {
    const QImage composed = ComposeGDIPicture(source, rotate, b_Alpha, B_Width, B_height, background);
    return composed.isNull() ? QByteArray() : EncodePng(composed);
}

QByteArray SetBMP_GDIstream(const QByteArray& encoded, int b_Alpha, int B_Width, int B_height,
                            PictureBackground background) {
    QImage source;
    if (!source.loadFromData(encoded) || B_Width <= 0 || B_height <= 0) return {};
    return EncodePng(Compose(source, b_Alpha, B_Width, B_height, background));
}

}  // namespace kav::layers
