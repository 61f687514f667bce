#include "player/mainwindow/busy/wait_form.h"

#include <QMetaObject>
#include <QPainter>

namespace kav::mainwindow {

TFrmwait::TFrmwait()
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kBusyFormSize, kBusyFormSize);
    current_ = QImage(kBusyFormSize, kBusyFormSize, QImage::Format_ARGB32_Premultiplied);
    current_.fill(Qt::transparent);
}

void TFrmwait::PostFrame(QImage frame) {
    // Queued to the form's thread; dropped by Qt when the form is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, frame = std::move(frame)] {
            current_ = frame;
            ++framesShown_;
            update();
        },
        Qt::QueuedConnection);
}

void TFrmwait::PlaceOverParent() {
    QRect rect;
    if (fparenthandle) {
        QWidget* window = fparenthandle->window();
        rect = fparenthandle == window
                   ? window->frameGeometry()
                   : QRect(fparenthandle->mapToGlobal(QPoint(0, 0)), fparenthandle->size());
    }
    move(BusyFormPosition(rect));
}

void TFrmwait::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, current_);
}

}  // namespace kav::mainwindow
