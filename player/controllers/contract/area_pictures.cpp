/*
 * Paints the picture shown in place of an area's content, the area's name in white on black.
 */
#include "player/controllers/contract/area_pictures.h"

#include <QFont>
#include <QPainter>

namespace kav::controllers {

QImage showplaceholder(int32_t innerWidth, int32_t innerHeight, int32_t border, const std::string& name) {
    if (innerWidth <= 0 || innerHeight <= 0) return {};
    QImage image(innerWidth, innerHeight, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 255));
    QPainter painter(&image);
    QFont font("tahoma");
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // Without a wrap flag, a name wider than the picture is cut off, not wrapped.
    painter.drawText(QRectF(border, border, innerWidth, innerHeight), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(name));
    // Painting has to end before the image is handed out.
    painter.end();
    return image;
}

}  // namespace kav::controllers
