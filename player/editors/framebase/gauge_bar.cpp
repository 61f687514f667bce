/*
 * Shows a small slider popup and sends its value to another window once the mouse button is
 * released on it. The opener fills the public fields, places the popup and switches `update` on;
 * from then on a release queues Report(), which reads the slider and sends.
 */
#include "player/editors/framebase/gauge_bar.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSlider>

#include "player/editors/framebase/popup_placement.h"

namespace kav::editors::framebase {

namespace {

constexpr QSize kGaugeSize(124, 20);

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}

}  // namespace

TfrmGaugebar::TfrmGaugebar(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("frmGaugebar");
    setAttribute(Qt::WA_DeleteOnClose);  // losing activation closes the popup, closing frees it
    setFixedSize(kGaugeSize);
    rckbr_Manual = new QSlider(Qt::Horizontal, this);
    rckbr_Manual->setObjectName("rckbr_Manual");
    rckbr_Manual->setRange(0, 100);
    rckbr_Manual->setValue(100);
    // Leaves one pixel free on each side, 122 by 18 inside 124 by 20, where paintEvent() draws the
    // outline.
    rckbr_Manual->setGeometry(1, 1, kGaugeSize.width() - 2, kGaugeSize.height() - 2);
    rckbr_Manual->installEventFilter(this);
}

void TfrmGaugebar::PopupAt(const QRect& screenRect) {
    move(kav::editors::framebase::PopupAtRect(screenRect, size(), ScreenSize()));
    show();
}

// The slider limits editPosition to its range, so 130 would show as 100.
void TfrmGaugebar::PopupAtControl(const QWidget& control) {
    rckbr_Manual->setValue(editPosition);
    const QPoint topLeft = control.mapToGlobal(QPoint(0, 0));
    PopupAt(QRect(topLeft, control.size()));
}

void TfrmGaugebar::PopupAtMouse() {
    move(kav::editors::framebase::PopupAtMouse(QCursor::pos(), size(), ScreenSize()));
    show();
}

// The filter sees the release before the slider does, so the report is queued and reads the value
// after the slider has handled it. If the popup is destroyed first, Qt drops the queued call.
bool TfrmGaugebar::eventFilter(QObject* watched, QEvent* event) {
    // Values arrive on release, not while dragging.
    if (watched == rckbr_Manual && event->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(
            this, [this] { Report(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TfrmGaugebar::Report() {
    if (!update || edithandle == 0) return;
    kav::win::SendMessage(edithandle, WM_GAUGE_VALUE, static_cast<kav::win::WParam>(style),
                          rckbr_Manual->value());
}

void TfrmGaugebar::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(style == GaugeStyle::BackgroundAlpha ? Qt::red : Qt::green);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel beyond its rectangle's width and height, so both are
    // cut by one to keep the right and bottom lines visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kav::editors::framebase
