/*
 * Holds one picture and paints it: PostFrame carries a frame to the window's thread, which stores
 * it in current_ and asks for a repaint, and paintEvent copies it out.
 */
#include "common/busyframes/busy_frame_window.h"

#include <QMetaObject>
#include <QPainter>

#include "common/busyframes/circle_frames.h"

namespace kav::common {

BusyFrameWindow::BusyFrameWindow(Qt::WindowFlags extraFlags)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | extraFlags) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kBusyFormSize, kBusyFormSize);
    // Gives a paint that comes before the first posted frame a defined, transparent picture.
    current_ = QImage(kBusyFormSize, kBusyFormSize, QImage::Format_ARGB32_Premultiplied);
    current_.fill(Qt::transparent);
}

void BusyFrameWindow::PostFrame(QImage frame) {
    // Queued to the window's thread; dropped by Qt when the window is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, frame = std::move(frame)] {
            current_ = frame;
            ++framesShown_;
            // Only schedules a paint, so several frames delivered in a row may end in one paint of
            // the last.
            update();
        },
        Qt::QueuedConnection);
}

void BusyFrameWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Replaces the pixels, alpha included, instead of blending over what is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, current_);
}

}  // namespace kav::common
