#include "player/controllers/contract/area_pictures.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

namespace kav::controllers {

namespace {
QByteArray ToPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}
}  // namespace

QByteArray showpngnull(int32_t width, int32_t height, int32_t colour, int32_t alpha) {
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const auto c = static_cast<uint32_t>(colour);
    image.fill(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF), alpha));
    return ToPng(image);
}

QImage showplaceholder(int32_t innerWidth, int32_t innerHeight, int32_t border, const std::string& name) {
    if (innerWidth <= 0 || innerHeight <= 0) return {};
    QImage image(innerWidth, innerHeight, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 255));
    {
        QPainter painter(&image);
        QFont font("tahoma");
        font.setPointSize(9);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(border, border, innerWidth, innerHeight), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(name));
    }
    QImage png;
    if (!png.loadFromData(ToPng(image), "PNG")) return {};
    return png;
}

}  // namespace kav::controllers
