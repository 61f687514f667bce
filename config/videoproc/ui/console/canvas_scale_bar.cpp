/*
 * Builds the scale bar and decides when the canvas zooms. Each change of the slider's value
 * updates the percent label at once, but the zoom callback runs only when the mouse button comes
 * up after a press on the slider, or on Enter. An event filter on the slider watches for these, so
 * dragging does not zoom at every step. ShowScale works the other way and moves the slider to the
 * canvas's scale without calling back.
 */
#include "config/videoproc/ui/console/canvas_scale_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>

namespace kav::vp {

TCanvasScaleBar::TCanvasScaleBar(std::function<void(int)> zoom, QWidget* parent)
    : QWidget(parent), zoom_(std::move(zoom)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    lbl_Scale = new QLabel(this);
    lbl_Scale->setObjectName(QStringLiteral("lbl_Scale"));
    row->addWidget(lbl_Scale);
    advtrckbr_SizeMove = new QSlider(Qt::Horizontal, this);
    advtrckbr_SizeMove->setObjectName(QStringLiteral("advtrckbr_SizeMove"));
    advtrckbr_SizeMove->setRange(kCanvasScaleMin, kCanvasScaleMax);
    advtrckbr_SizeMove->setValue(kCanvasScaleMin);
    // Lets the slider take the focus by click or Tab, which it needs to receive the Enter key.
    advtrckbr_SizeMove->setFocusPolicy(Qt::StrongFocus);
    advtrckbr_SizeMove->installEventFilter(this);
    row->addWidget(advtrckbr_SizeMove, 1);
    lbl_SizeMove = new QLabel(this);
    lbl_SizeMove->setObjectName(QStringLiteral("lbl_SizeMove"));
    // Room for "100%", so that the track bar keeps its length while the number grows.
    lbl_SizeMove->setMinimumWidth(lbl_SizeMove->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    row->addWidget(lbl_SizeMove);
    connect(advtrckbr_SizeMove, &QSlider::valueChanged, this,
            [this](int position) { lbl_SizeMove->setText(QString::number(position) + "%"); });
    // The value was set before the signal was connected, so the first text is written here.
    lbl_SizeMove->setText(QString::number(advtrckbr_SizeMove->value()) + "%");
}

void TCanvasScaleBar::ShowScale(int scale) {
    // Only the label follows this change; zoom_ is not called, so the canvas can report its scale
    // without starting another zoom.
    advtrckbr_SizeMove->setValue(scale);
}

void TCanvasScaleBar::SetCaption(const QString& caption) {
    lbl_Scale->setText(caption);
}

void TCanvasScaleBar::Zoom() {
    // An empty callback is allowed; calling it would throw.
    if (zoom_) zoom_(advtrckbr_SizeMove->value());
}

bool TCanvasScaleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != advtrckbr_SizeMove) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            isscaledown_ = true;
            break;
        case QEvent::MouseButtonRelease:
            // The track bar has moved already: a drag as it goes, a click on the groove when pressed.
            if (isscaledown_) Zoom();
            isscaledown_ = false;
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Zoom();
                // Enter is used up here; the mouse events go on to the slider, which needs them to
                // move.
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kav::vp
