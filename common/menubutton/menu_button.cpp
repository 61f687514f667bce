/*
 * Asks the style for the arrow's room and uses that figure twice: it is added to the width the
 * button asks for and taken off the rectangle its caption is painted in. Painting takes two
 * passes, the frame and arrow first and the caption over them. When the room is 0, QToolButton's
 * own size and painting stand.
 */
#include "common/menubutton/menu_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kav::common {

// For an inner rectangle 100 pixels wide from x = 2 and an arrow of 12, the caption gets 88
// pixels: from x = 2 left to right, from x = 14 mirrored.
QRect MenuButtonCaptionRect(const QRect& inner, int indicatorWidth, Qt::LayoutDirection direction) {
    if (indicatorWidth <= 0) return inner;
    return direction == Qt::RightToLeft ? inner.adjusted(indicatorWidth, 0, 0, 0)
                                        : inner.adjusted(0, 0, -indicatorWidth, 0);
}

MenuButton::MenuButton(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::InstantPopup);
}

int MenuButton::IndicatorRoom() const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (!(option.features & QStyleOptionToolButton::HasMenu) ||
        (option.features & QStyleOptionToolButton::MenuButtonPopup)) {
        return 0;
    }
    return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
}

QSize MenuButton::sizeHint() const {
    return QToolButton::sizeHint() + QSize(IndicatorRoom(), 0);
}

void MenuButton::paintEvent(QPaintEvent* event) {
    const int room = IndicatorRoom();
    if (room == 0) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Frame, bevel, focus and arrow as the style draws them, without the caption...
    QStyleOptionToolButton frame = option;
    // The style would otherwise draw the label in this pass too, and the caption would appear
    // twice.
    frame.text.clear();
    frame.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, frame);
    // ...which goes where the style puts it, less the arrow's room.
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QRect button = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, this);
    QStyleOptionToolButton caption = option;
    caption.rect = MenuButtonCaptionRect(button.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth),
                                         room, option.direction);
    painter.drawControl(QStyle::CE_ToolButtonLabel, caption);
}

}  // namespace kav::common
