/*
 * Paints a given text in white on a black picture of the asked size.
 */
#include "player/layers/sequence/error_picture.h"

#include <algorithm>

#include <QFont>
#include <QPainter>

namespace kav::layers {

QImage ErrorPicture(int width, int height, const QString& text) {
    // A zero or negative side becomes 1, since QImage would otherwise be null and could not be
    // painted on.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(0xFF000000u);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);  // 9 points at 96 dots per inch
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, picture.width(), picture.height()), Qt::AlignLeft | Qt::AlignTop, text);
    return picture;
}

}  // namespace kav::layers
