/*
 * Draws one overlay and turns Qt's mouse and key events into its state. The event handlers read
 * the pointer's desktop position and pass it to the Form methods, which store position, text and
 * crosshair flag and ask for a repaint. paintEvent then has the layout compute the picture from
 * that state. The layout is held by reference, so a change of displays shows at the next paint.
 */
#include "mousepos/overlay_window.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kav::mousepos {
namespace {

ArrowKey ArrowOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return ArrowKey::Left;
        case Qt::Key_Right:
            return ArrowKey::Right;
        case Qt::Key_Up:
            return ArrowKey::Up;
        case Qt::Key_Down:
            return ArrowKey::Down;
        default:
            return ArrowKey::Other;
    }
}

}  // namespace

OverlayWindow::OverlayWindow(const OverlayLayout& layout, std::function<void()> onClick)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      layout_(layout),
      onClick_(std::move(onClick)) {
    setWindowTitle(QStringLiteral("Mouse Position"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

OverlayPicture OverlayWindow::Picture() const {
    // x() must equal a display's left edge exactly, as CreateOverlay sets it; otherwise the layout
    // falls back to display 0.
    return layout_.Picture(x(), showinfo_, crosshair_, pointx_, pointy_);
}

void OverlayWindow::FormMouseMove(int32_t x, int32_t y) {
    pointx_ = x;
    pointy_ = y;
    showinfo_ = PositionText(x, y);
    crosshair_ = true;
    update();
}

void OverlayWindow::FormKeyDown(ArrowKey key, int32_t x, int32_t y,
                                const std::function<void(int32_t, int32_t)>& movePointer) {
    pointx_ = x;
    pointy_ = y;
    // Other keys leave the position as it is but still show the crosshair. The label takes the
    // stepped position, without reading the pointer again.
    StepPointer(key, pointx_, pointy_);
    if (movePointer) movePointer(pointx_, pointy_);
    showinfo_ = PositionText(pointx_, pointy_);
    crosshair_ = true;
    update();
}

void OverlayWindow::FormMouseLeave() {
    crosshair_ = false;
    update();
}

void OverlayWindow::SetBackdrop(QImage picture) {
    backdrop_ = std::move(picture);
    update();
}

void OverlayWindow::paintEvent(QPaintEvent*) {
    const OverlayPicture picture = Picture();
    QPainter painter(this);
    // Source mode replaces the pixels instead of blending, so the alpha of 1 doesn't build up over
    // what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Nearly transparent rather than clear, so that the window still takes the mouse.
    const OverlayRect& fill = picture.fill;
    painter.setClipRect(fill.x, fill.y, fill.width, fill.height);
    if (backdrop_.isNull()) {
        painter.fillRect(rect(), QColor(0, 0, 0, 1));
    } else {
        // Black first, so that a place the backdrop doesn't cover is still opaque.
        painter.fillRect(rect(), Qt::black);
        painter.drawImage(0, 0, backdrop_);
    }
    if (!picture.crosshair) return;
    // From here on colours blend: the label box at alpha 220 lets 35/255 of the background
    // through.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const OverlayRect& label = picture.label;
    painter.fillRect(label.x, label.y, label.width, label.height, QColor(0, 0, 0, 220));
    QFont font(QString::fromLatin1(kLabelFontFamily));
    font.setPixelSize(kLabelFontPixels);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(label.x, label.y, label.width, label.height), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(picture.text));
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    const OverlayLine& h = picture.horizontal;
    const OverlayLine& v = picture.vertical;
    painter.drawLine(h.x1, h.y1, h.x2, h.y2);
    painter.drawLine(v.x1, v.y1, v.x2, v.y2);
}

void OverlayWindow::mouseMoveEvent(QMouseEvent*) {
    // The event's own position is relative to the window, while the layout expects desktop pixels.
    const QPoint at = QCursor::pos();
    FormMouseMove(at.x(), at.y());
}

void OverlayWindow::keyPressEvent(QKeyEvent* event) {
    const QPoint at = QCursor::pos();
    FormKeyDown(ArrowOf(event->key()), at.x(), at.y(), [](int32_t x, int32_t y) { QCursor::setPos(x, y); });
}

void OverlayWindow::enterEvent(QEnterEvent*) {
    // Keys go to the display under the mouse.
    activateWindow();
}

void OverlayWindow::leaveEvent(QEvent*) {
    FormMouseLeave();
}

void OverlayWindow::mouseReleaseEvent(QMouseEvent*) {
    // The event isn't looked at, so the release of any mouse button counts as a click.
    if (onClick_) onClick_();
}

}  // namespace kav::mousepos
