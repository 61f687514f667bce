/*
 * Paints the idle picture in memory and returns it as PNG bytes. The canvas starts opaque black; a
 * readable picture file is placed on it by the fit mode, and a missing file is replaced by the
 * text. The finished canvas then goes through an encode, decode and copy before the final encode.
 */
#include "player/render/playback/null_program_picture.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <system_error>

namespace kav::render::playback {

namespace {

// The picture must not be null: mode 1 divides by its size. There a 400 x 200 picture on a 200 x
// 200 canvas gets scale 0.5 and is drawn 200 x 100 at y 50.
void DrawFitted(QPainter& painter, const QImage& picture, int width, int height, int fitMode) {
    const int pw = picture.width();
    const int ph = picture.height();
    switch (fitMode) {
        case 1: {
            const double scale = std::min(static_cast<double>(width) / pw, static_cast<double>(height) / ph);
            const int w = static_cast<int>(std::lround(pw * scale));
            const int h = static_cast<int>(std::lround(ph * scale));
            painter.drawImage(QRect((width - w) / 2, (height - h) / 2, w, h), picture);
            break;
        }
        case 2:
            // The offsets turn negative for a larger picture: 300 wide on 200 starts at -50, which
            // cuts both sides equally.
            painter.drawImage(QPoint((width - pw) / 2, (height - ph) / 2), picture);
            break;
        case 3:
            // The loops advance by the picture's own size, so a size of zero would never end them.
            for (int y = 0; y < height; y += ph) {
                for (int x = 0; x < width; x += pw)
                    painter.drawImage(QPoint(x, y), picture);
            }
            break;
        default:
            painter.drawImage(QRect(0, 0, width, height), picture);
            break;
    }
}

QByteArray EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

QByteArray picturetopngstream(const std::filesystem::path& file, const std::string& text, int32_t height,
                              int32_t width, int32_t fitMode) {
    // Sizes below 1 are raised to 1, since a QImage without area is null and cannot be painted on.
    const int w = std::max(1, width);
    const int h = std::max(1, height);
    QImage canvas(w, h, QImage::Format_ARGB32);
    canvas.fill(QColor(0, 0, 0, 255));
    {
        // The block ends the painter before the canvas is encoded.
        QPainter painter(&canvas);
        std::error_code ec;
        QImage picture;
        if (std::filesystem::exists(file, ec)) picture.load(QString::fromStdString(file.string()));
        // A file that exists but cannot be decoded gets neither picture nor text and leaves the
        // canvas black.
        if (!picture.isNull()) {
            DrawFitted(painter, picture, w, h, fitMode);
        } else if (!std::filesystem::exists(file, ec)) {
            painter.setFont(QFont(QStringLiteral("tahoma"), 9));
            painter.setPen(QColor(255, 0, 0, 255));
            painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
        }
    }
    // Decoded once more and copied, so the result is a plain opaque picture of the screen's size.
    QImage decoded = QImage::fromData(EncodePng(canvas), "PNG").convertToFormat(QImage::Format_ARGB32);
    QImage result(w, h, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.drawImage(0, 0, decoded);
    }
    return EncodePng(result);
}

}  // namespace kav::render::playback
