#include "player/model/clock/element_font.h"

#include <algorithm>

namespace kav::model {

QFont ElementFont::ToQFont() const {
    QFont font(QString::fromStdString(name));
    // Points to pixels at 96 dots per inch, rounded to nearest.
    font.setPixelSize(std::max(1, (size * 96 + 36) / 72));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace kav::model
