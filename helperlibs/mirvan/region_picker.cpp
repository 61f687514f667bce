/*
 * Dims the desktop and turns mouse and key input into changes of a RegionSelection, which keeps
 * the rectangle within its limits. The selection works in global desktop coordinates; only
 * painting shifts it into the window's own. Each change of the rectangle asks for a repaint, and
 * accepting the dialog leaves the rectangle to be read through chosen().
 */
#include "helperlibs/mirvan/region_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kav::mirvan {

RegionPicker::RegionPicker(QRect desktop, QRect start, bool chinese, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      desktop_(desktop),
      selection_(desktop, start),
      chinese_(chinese) {
    setObjectName("RegionPicker");
    setModal(true);
    // Without a translucent window the area cleared in paintEvent could not let the desktop show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::CrossCursor);
    setGeometry(desktop_);
}

void RegionPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The desktop may start at a negative position: with its left edge at -1920, a rectangle at x
    // -1900 is painted at x 20.
    const QRect marked = selection_.rect().translated(-desktop_.topLeft());
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    // Clear mode erases the dimming inside the rectangle. Blending a transparent colour over it in
    // the normal mode would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(marked, Qt::transparent);
    // Normal drawing has to return here, or the outline and the text would erase pixels as well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(Qt::red, 1));
    // A one-pixel pen draws an outline one pixel wider and higher than the given rectangle, so it
    // is shrunk by one to stay on the marked area's last column and row.
    painter.drawRect(marked.adjusted(0, 0, -1, -1));
    const QRect r = selection_.rect();
    const QString numbers =
        QStringLiteral("%1, %2  %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    const QString hint =
        chinese_ ? QString::fromUtf8("拖动鼠标选择区域，方向键移动，Shift+方向键调整大小，回车确定，Esc 取消")
                 : QStringLiteral(
                       "Drag to mark the area; arrow keys move it, Shift+arrows resize "
                       "it; Enter takes it, Esc cancels");
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 10, width() - 20, 40), Qt::AlignLeft | Qt::TextWordWrap,
                     hint + "\n" + numbers);
}

void RegionPicker::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->globalPosition().toPoint();
}

void RegionPicker::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // The rectangle is built anew from the press point on every move, so a drag can turn back
    // across its start.
    selection_.Drag(pressed_, event->globalPosition().toPoint());
    update();
}

void RegionPicker::mouseDoubleClickEvent(QMouseEvent*) {
    accept();
}

void RegionPicker::keyPressEvent(QKeyEvent* event) {
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return;
        default:
            QDialog::keyPressEvent(event);  // Escape rejects
            return;
    }
    // The same one-pixel step either changes the size or shifts the position. With Shift, Right
    // widens by one and Up lowers the height by one.
    if (resize) {
        selection_.Resize(dx, dy);
    } else {
        selection_.Move(dx, dy);
    }
    update();
}

}  // namespace kav::mirvan
