/*
 * Paints gradient bitmaps and turns source pictures into page-sized PNG data. The SetBMP methods
 * differ in where the picture comes from and which backdrop they ask for, but all go through
 * Compose, which turns the source by m_rotate, places it by fit style and applies the opacity.
 * Their PNG bytes go to the end of m_bimagestream, which nothing here clears, so repeated calls
 * leave pictures back to back. The gradient methods use neither member and write only to the
 * caller's bitmap.
 */
#include "player/layers/core/background_pictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "player/foundation/imagelimits/picture_limits.h"
#include "player/layers/core/gdi_picture.h"
#include "player/model/core/gradient.h"

namespace kav::layers {

namespace {

// The lowest byte is red, the reverse of QRgb, and qRgb sets alpha to 255: 0x00FF8000 becomes
// 0xFF0080FF.
QRgb OpaqueFromBgr(uint32_t bgr) {
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The gradient colour at position s (0..1) along the stops.
QRgb ColourAt(std::span<const QRgb> colours, std::span<const double> stops, double s) {
    if (s <= stops.front()) return colours.front();
    // The first stop not below s ends the segment; the stop before it is then strictly below s, so
    // coinciding stops cannot cause a division by zero. With stops 0, 0.5 and 1, s = 0.75 ends at
    // i = 2 with t = 0.5, and a channel going from 0 to 255 gives 128.
    for (size_t i = 1; i < stops.size(); ++i) {
        if (s <= stops[i]) {
            const float t = (s - stops[i - 1]) / (stops[i] - stops[i - 1]);
            auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
            const QRgb a = colours[i - 1];
            const QRgb b = colours[i];
            return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
        }
    }
    return colours.back();
}

}  // namespace

void TBmpBackgroundPictures::GetGradientBitmap(int iMode, uint32_t Color1, uint32_t Color2, uint32_t Color3,
                                               uint32_t Color4, uint32_t Color5, uint32_t Color6,
                                               uint32_t Color7, QImage& descBmp, int Width, int Height) {
    descBmp = QImage(std::max(Width, 1), std::max(Height, 1), QImage::Format_ARGB32);
    descBmp.fill(0xFF000000u);
    // Style 22 gives 22 / 4 + 2 = 7 colours in direction 2, while 24 would need 8. Negative styles
    // need their own test, because -1 / 4 is 0 and would pass as two colours.
    const int count = iMode / 4 + 2;
    if (iMode < 0 || count > 7) return;  // no colours: the bitmap stays black
    const uint32_t all[7] = {Color1, Color2, Color3, Color4, Color5, Color6, Color7};
    DrawGradientBmp_new(std::span(all, static_cast<size_t>(count)), descBmp, iMode % 4);
}

void TBmpBackgroundPictures::DrawGradientBmp_new(std::span<const uint32_t> colours, QImage& descBmp,
                                                 int mode) {
    const std::span<const double> stops = model::GradientStops(static_cast<int>(colours.size()));
    if (stops.empty() || descBmp.isNull()) return;
    QRgb opaque[7];
    for (size_t i = 0; i < colours.size(); ++i)
        opaque[i] = OpaqueFromBgr(colours[i]);
    const std::span<const QRgb> c(opaque, colours.size());
    const int w = descBmp.width();
    const int h = descBmp.height();
    // The rows are written below as QRgb values, so the pixels must have this 32-bit layout.
    // Conversion keeps the size, so w and h stay valid.
    if (descBmp.format() != QImage::Format_ARGB32) descBmp = descBmp.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(descBmp.scanLine(y));
        // Positions are taken at pixel centres: a height of 4 gives 0.125, 0.375, 0.625 and 0.875.
        const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        for (int x = 0; x < w; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            float s = fx;
            switch (mode) {
                case 1:
                    s = fy;
                    break;
                case 2:
                    s = (fx + fy) / 2;
                    break;  // top left to bottom right
                case 3:
                    s = (1 - fx + fy) / 2;
                    break;  // top right to bottom left
                default:
                    break;
            }
            row[x] = ColourAt(c, stops, s);
        }
    }
}

QImage TBmpBackgroundPictures::Compose(const QImage& source, int b_Alpha, int W, int H, int iMode,
                                       bool opaqueBlack) const {
    QImage target(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
    target.fill(opaqueBlack ? 0xFF000000u : 0u);
    // The size is read after turning, since a quarter turn swaps the sides: 200 x 100 becomes 100
    // x 200.
    const QImage turned = RotatePicture(source, m_rotate);
    const int r = turned.width();
    const int s = turned.height();
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(AlphaFactor(b_Alpha));
        switch (iMode) {
            case 0:
                painter.drawImage(QRect(0, 0, W, H), turned);
                break;
            case 1: {
                int w, h;
                // The axis with the smaller scale fills the page and the other follows the aspect
                // ratio. A 200 x 100 picture on a 100 x 100 page has scales 0.5 and 1, so w = 100,
                // h = 50, drawn at (0, 25).
                if (static_cast<double>(H) / s >= static_cast<double>(W) / r) {
                    w = W;
                    h = static_cast<int>(std::nearbyint(W / (static_cast<double>(r) / s)));
                } else {
                    h = H;
                    w = static_cast<int>(std::nearbyint(H * (static_cast<double>(r) / s)));
                }
                painter.drawImage(QRect((W - w) / 2, (H - h) / 2, w, h), turned);
                break;
            }
            case 2: {
                // Each axis is handled alone, and a negative offset means the picture is larger
                // than the page. With r = 200 and W = 100, ox is -50, so sx becomes 50 and the
                // middle 100 columns are drawn unscaled from x = 0.
                int ox = (W - r) / 2, oy = (H - s) / 2;
                int sx = 0, sy = 0;
                if (ox < 0) {
                    sx = -ox;
                    ox = 0;
                }
                if (oy < 0) {
                    sy = -oy;
                    oy = 0;
                }
                int dw = r, sw = W - 2 * ox;
                if (r > W) dw = sw = W;
                int dh = s, sh = H - 2 * oy;
                if (s > H) dh = sh = H;
                ox = (W - sw) / 2;
                oy = (H - sh) / 2;
                painter.drawImage(QRect(ox, oy, dw, dh), turned, QRect(sx, sy, sw, sh));
                break;
            }
            case 3:
                // The tests on s and r keep an empty picture from looping for ever, as its step
                // would be 0. Tiles crossing the right or bottom edge are cut off by the target.
                for (int j = 0; s > 0 && s * j < H; ++j) {
                    for (int i = 0; r > 0 && r * i < W; ++i)
                        painter.drawImage(QPoint(r * i, s * j), turned);
                }
                break;
            default:
                break;
        }
    }
    return target;
}

QImage TBmpBackgroundPictures::ComposePicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height,
                                              int iMode) const {
    // SetBMP_GDIPicture composes before it appends, so this throw leaves the image stream as it
    // was.
    if (Filebmp.isNull()) throw std::runtime_error("background bitmap is empty");
    return Compose(Filebmp, b_Alpha, B_Width, B_height, iMode, false);
}

void TBmpBackgroundPictures::SetBMP_GDIPicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height,
                                               int32_t, int iMode) {
    m_bimagestream.append(EncodePng(ComposePicture(Filebmp, b_Alpha, B_Width, B_height, iMode)));
}

void TBmpBackgroundPictures::SetBMP_GDIPicture_file(const QString& bmpFilename, int b_Alpha, int B_Width,
                                                    int B_height, int32_t, int iMode) {
    QFile file(bmpFilename);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot open picture file");
    // A picture too large to read is refused before it is decoded, like one that is no picture.
    QImageReader reader(&file);
    const QImage picture = foundation::ReadPictureWithinLimits(reader, bmpFilename.toStdString());
    // Over opaque black a lower opacity darkens the picture instead of making it see-through:
    // white at 50 percent comes out mid grey with full alpha.
    m_bimagestream.append(EncodePng(Compose(picture, b_Alpha, B_Width, B_height, iMode, true)));
}

void TBmpBackgroundPictures::SetBMP_GDIPicture_stream(const QByteArray& resstream, int b_Alpha, int B_Width,
                                                      int B_height, int32_t, int iMode) {
    QImage picture;
    if (!picture.loadFromData(resstream)) throw std::runtime_error("stream is not a picture");
    m_bimagestream.append(EncodePng(Compose(picture, b_Alpha, B_Width, B_height, iMode, false)));
}

}  // namespace kav::layers
