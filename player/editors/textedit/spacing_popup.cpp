/*
 * A small slider window that reports its value to another window by message. The opener sets the
 * target handle, the style and the update flag; the style travels with each value and also picks
 * the border colour.
 */
#include "player/editors/textedit/spacing_popup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSlider>

#include "player/editors/framebase/popup_placement.h"

namespace kav::editors::textedit {

TfrmProgress::TfrmProgress(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("frmProgress");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(166, 20);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setRange(0, 16);
    TrackBar1->setPageStep(1);
    TrackBar1->setGeometry(1, 1, width() - 2, height() - 2);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int value) {
        // The flag starts false, so a position set before the opener turns it on sends nothing.
        if (update && edithandle != 0)
            kav::win::SendMessage(edithandle, WM_SPACING_VALUE, static_cast<kav::win::WParam>(style), value);
    });
}

void TfrmProgress::PopupAtControl(const QWidget& control, int32_t position) {
    TrackBar1->setValue(position);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect r(control.mapToGlobal(QPoint(0, 0)), control.size());
    QPoint at = kav::editors::framebase::PopupAtRect(r, size(), screen ? screen->size() : QSize(1920, 1080));
    // A control 40 wide and 20 high moves the popup 20 right and 10 up.
    at += QPoint(r.width() / 2, -r.height() / 2);
    move(at);
    show();
}

void TfrmProgress::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(style == SpacingKind::Line ? Qt::red : Qt::green);
    // Qt draws the outline one pixel past the rectangle's size, so it is shrunk to keep the right
    // and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kav::editors::textedit
