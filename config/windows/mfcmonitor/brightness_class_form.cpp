/*
 * Shows and edits the 16 brightness thresholds in a modal dialog with a live curve. The widgets
 * hold no state that counts: typing, focus changes and the radio buttons are passed to the
 * presenter, and ShowValues copies its values back into the edits and the chart. The caller's
 * record is changed only after the dialog has been accepted, when ShowBrightnessClassDialog takes
 * over the presenter's copy.
 */
#include "config/windows/mfcmonitor/brightness_class_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

}  // namespace

TBrightnessChart::TBrightnessChart(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 240);
}

void TBrightnessChart::SetPoints(const std::array<int, kBrightClassCount>& x) {
    // The values are copied, and update() only schedules a repaint, so several calls in a row may
    // end in one drawing.
    points_ = x;
    update();
}

void TBrightnessChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The wider margins on the left (40) and below (30) leave room for the two axis titles.
    const QRectF plot = QRectF(rect()).adjusted(40, 10, -10, -30);
    painter.setPen(Qt::black);
    painter.drawRect(plot);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 4, plot.width(), 24), Qt::AlignHCenter,
                     Tr("Ambient brightness (LX)"));
    painter.save();
    // After moving the origin to the middle of the left margin and turning by -90 degrees, the
    // painter's x axis runs up the widget. The text box is therefore as wide as the plot is high
    // and is centred on the origin.
    painter.translate(12, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -10, plot.height(), 20), Qt::AlignHCenter,
                     Tr("Screen brightness class"));
    painter.restore();
    // Turns an index into a point: the threshold gives x, the class gives y. Dividing by the count
    // less one puts index 0 on the bottom edge and index 15 on the top edge; index 3 lies at 3/15,
    // a fifth of the height. The product with the plot size comes first, which keeps the
    // arithmetic in floating point.
    auto at = [&](int i) {
        const double x = plot.left() + plot.width() * points_[static_cast<std::size_t>(i)] / kBrightChartMaxX;
        const double y = plot.bottom() - plot.height() * i / (kBrightClassCount - 1);
        return QPointF(x, y);
    };
    // Set after the titles are drawn, because they lie outside the plot and would be clipped away.
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 1));
    QPainterPath line(at(0));
    for (int i = 1; i < kBrightClassCount; ++i)
        line.lineTo(at(i));
    painter.drawPath(line);
    painter.setBrush(Qt::red);
    for (int i = 0; i < kBrightClassCount; ++i)
        painter.drawEllipse(at(i), 3, 3);
}

Tfm_BrightnessClass::Tfm_BrightnessClass(const cfg::tag_MfcConfig& settings, QWidget* parent)
    : QDialog(parent), presenter_(settings) {
    setWindowTitle(Tr("Brightness class configuration"));
    auto* edits = new QGridLayout;
    for (int i = 0; i < kBrightClassCount; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString("rzspnedt_AutoLight%1").arg(i + 1));
        // QLineEdit has no signal for gaining focus, so the dialog watches the focus events of its
        // edits in eventFilter.
        edit->installEventFilter(this);
        rzspnedt_AutoLight[static_cast<std::size_t>(i)] = edit;
        // Two blocks of eight rows, each a label column and an edit column: i = 10 goes to row 2,
        // with its label in column 2 and its edit in column 3.
        edits->addWidget(new QLabel(QString::number(i + 1), this), i % 8, (i / 8) * 2);
        edits->addWidget(edit, i % 8, (i / 8) * 2 + 1);
        // textEdited reports only the user's typing, not setText, so writing the corrected text
        // back does not call this handler again.
        connect(edit, &QLineEdit::textEdited, this, [this, i, edit](const QString& text) {
            const std::string shown = presenter_.rzspnedt_AutoLightChange(i, text.toStdString());
            // The text is replaced only if the presenter changed it, since setText moves the
            // cursor to the end and would disturb typing in the middle.
            if (edit->text().toStdString() != shown) edit->setText(QString::fromStdString(shown));
        });
    }
    rdbtn_AutoAdjustDefault = new QRadioButton(Tr("Default"), this);
    rdbtn_AutoAdjustCustom = new QRadioButton(Tr("Custom"), this);
    rdbtn_AutoAdjustCustom->setChecked(true);
    Chart1 = new TBrightnessChart(this);
    btn_Cancel = new QPushButton(Tr("Close"), this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(rdbtn_AutoAdjustDefault);
    choice->addWidget(rdbtn_AutoAdjustCustom);
    choice->addStretch();
    choice->addWidget(btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addWidget(Chart1, 1);
    layout->addLayout(choice);

    // clicked comes from a user's action and not from setChecked, so the preselection of "Custom"
    // above does not reach the presenter.
    connect(rdbtn_AutoAdjustDefault, &QRadioButton::clicked, this, [this] {
        presenter_.rdbtn_AutoAdjustClick(true);
        ShowValues();
    });
    connect(rdbtn_AutoAdjustCustom, &QRadioButton::clicked, this, [this] {
        presenter_.rdbtn_AutoAdjustClick(false);
        ShowValues();
    });
    // The presenter must store its edits in its record before accept() ends exec(), because the
    // caller reads that record next.
    connect(btn_Cancel, &QPushButton::clicked, this, [this] {
        presenter_.btn_CancelClick();
        accept();
    });
    // FormShow loads the thresholds from the record, so it has to run before ShowValues displays
    // them.
    presenter_.FormShow();
    ShowValues();
}

void Tfm_BrightnessClass::ShowValues() {
    for (int i = 0; i < kBrightClassCount; ++i) {
        QLineEdit* edit = rzspnedt_AutoLight[static_cast<std::size_t>(i)];
        // Holds back the edit's signals while it is filled. Events are not held back, so
        // eventFilter still sees focus changes.
        const QSignalBlocker block(edit);
        edit->setText(QString::number(presenter_.Value(i)));
        edit->setEnabled(presenter_.EditsEnabled());
    }
    Chart1->SetPoints(presenter_.PointsX());
}

bool Tfm_BrightnessClass::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kBrightClassCount; ++i) {
        if (watched != rzspnedt_AutoLight[static_cast<std::size_t>(i)]) continue;
        if (event->type() == QEvent::FocusIn) presenter_.rzspnedt_AutoLightEnter(i);
        // Leaving an edit runs the order check, which can put back all the thresholds, so every
        // edit is shown again and not just this one.
        if (event->type() == QEvent::FocusOut) {
            presenter_.rzspnedt_AutoLightExit(i);
            ShowValues();
        }
    }
    // The events are only observed; passing them on lets the edit handle its own focus as usual.
    return QDialog::eventFilter(watched, event);
}

bool ShowBrightnessClassDialog(cfg::tag_MfcConfig& settings, QWidget* parent) {
    Tfm_BrightnessClass dialog(settings, parent);
    // Escape or the window's close button rejects the dialog, and the caller's settings stay as
    // they were.
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = dialog.presenter().tagMfcConfig();
    return true;
}

}  // namespace kav::cfgwin
