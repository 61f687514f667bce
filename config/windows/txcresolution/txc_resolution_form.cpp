/*
 * Builds two modal dialogs and passes what the user does in them to their presenters. Typically a
 * handler hands the new value to the presenter, which updates its view, and Render then copies
 * that view back into the widgets, so the view decides what is shown. Requests queued by Setup
 * report back as WM_SEND_STATUS messages to the dialog's own message window and take the same path
 * through presenter and Render. FormShow has to run before a handler does, since it gives the
 * presenter its card.
 */
#include "config/windows/txcresolution/txc_resolution_form.h"
#include "config/windows/statuscolour/status_bar_colour.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "config/api/library_state.h"
#include "config/link/guard/link_messages.h"
#include "config/model/screen/tx.h"
#include "config/widgets/spinedit/spin_edit_ex.h"
#include "config/widgets/teardown/form_teardown.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

// What a status bar takes beside its message: the margins and the size grip.
constexpr int kStatusBarRoom = 32;

// The dialogs are narrow: each widens, within the screen, until its status bar shows the whole report,
// whose end tells success from failure.
void ShowStatus(QStatusBar* bar, const std::string& text, TStatusColor colour) {
    const QString message = QString::fromStdString(text);
    bar->showMessage(message);
    ApplyStatusColor(bar, colour);
    // With a message 400 pixels wide and a bar of 280, 400 + 32 - 280 = 152 pixels are missing, so
    // a dialog 300 wide asks for 452. A message of 200 gives -48 and the size stays.
    const int missing = bar->fontMetrics().horizontalAdvance(message) + kStatusBarRoom - bar->width();
    if (missing <= 0) return;
    QWidget* dialog = bar->window();
    int wanted = dialog->width() + missing;
    if (const QScreen* shown = dialog->screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    // The cap to the screen can leave less than the present width, so this test keeps the dialog
    // from shrinking.
    if (wanted > dialog->width()) dialog->resize(wanted, dialog->height());
}

}  // namespace

// The presenter is given the handle of window_, which works because window_ is declared before
// presenter_ and so is constructed first.
Tfm_TxcResolution::Tfm_TxcResolution(api::LibraryState& state, win::Prompter& prompter, cfg::TTx& tx,
                                     QWidget* parent)
    : QDialog(parent), state_(state), presenter_(state, prompter, window_.handle()) {
    setWindowTitle(Tr("Send card configuration"));
    auto* form = new QFormLayout;
    cbb_DVIFrame = new QComboBox(this);
    // Entries are added in table order, so a combo box position is also an index into
    // kDviFrameRates.
    for (std::uint16_t rate : kDviFrameRates)
        cbb_DVIFrame->addItem(QString::number(rate));
    form->addRow(Tr("DVI frame rate"), cbb_DVIFrame);
    radbtn_Recommended = new QRadioButton(Tr("Recommended"), this);
    cbb_Resolution = new QComboBox(this);
    form->addRow(radbtn_Recommended, cbb_Resolution);
    radbtn_Custom = new QRadioButton(Tr("Custom"), this);
    auto* size = new QHBoxLayout;
    rzspnedt_Resolution_W = new cfgui::TRzSpinEditEx(this);
    rzspnedt_Resolution_W->setRange(kResolutionMin, kResolutionMax);
    rzspnedt_Resolution_H = new cfgui::TRzSpinEditEx(this);
    rzspnedt_Resolution_H->setRange(kResolutionHeightMin, kResolutionMax);
    size->addWidget(rzspnedt_Resolution_W);
    size->addWidget(new QLabel("*", this));
    size->addWidget(rzspnedt_Resolution_H);
    form->addRow(radbtn_Custom, size);
    lbl_Clk = new QLabel(this);
    form->addRow(Tr("Pixel clock(MHz)"), lbl_Clk);
    chk_3D = new QCheckBox(Tr("Enable 3D"), this);
    btn_3D = new QPushButton(Tr("3D setting"), this);
    auto* threeD = new QHBoxLayout;
    threeD->addWidget(chk_3D);
    threeD->addWidget(btn_3D);
    btn_Setup = new QPushButton(Tr("Setup"), this);
    statbr_Status = new QStatusBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(threeD);
    layout->addWidget(btn_Setup, 0, Qt::AlignRight);
    layout->addWidget(statbr_Status);

    // FormShow sets the presenter's card pointer, which the handlers connected below dereference
    // through the presenter.
    presenter_.FormShow(tx);
    Render();
    connect(cbb_DVIFrame, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.cbb_DVIFrameChange(index);
        Render();
    });
    connect(cbb_Resolution, &QComboBox::currentIndexChanged, this, [this](int index) {
        presenter_.cbb_ResolutionChange(index);
        Render();
    });
    // Switching between the two radio buttons raises toggled on both; the one going off is
    // ignored, so a switch is handled once.
    connect(radbtn_Recommended, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        presenter_.radbtn_RecommendedClick();
        Render();
    });
    connect(radbtn_Custom, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        presenter_.radbtn_CustomClick();
        Render();
    });
    // Both spins share this handler because the presenter computes the clock from width and height
    // together.
    auto sizeChanged = [this] {
        presenter_.rzspnedt_Resolution_WChange(rzspnedt_Resolution_W->value(),
                                               rzspnedt_Resolution_H->value());
        Render();
    };
    connect(rzspnedt_Resolution_W, &QSpinBox::valueChanged, this, sizeChanged);
    connect(rzspnedt_Resolution_H, &QSpinBox::valueChanged, this, sizeChanged);
    // Unlike toggled, clicked comes from the user's action and not from setChecked.
    connect(chk_3D, &QCheckBox::clicked, this, [this](bool checked) {
        presenter_.chk_3DClick(checked);
        Render();
    });
    connect(btn_3D, &QPushButton::clicked, this, [this] { btn_3DClick(); });
    connect(btn_Setup, &QPushButton::clicked, this, [this] {
        presenter_.btn_SetupClick();
        Render();
    });
    // The message carries only the id of a report; the presenter fetches the report itself with
    // it.
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        presenter_.OnSendStatus(id);
        Render();
        // The presenter cannot close the dialog, so it raises this flag in its view and the dialog
        // acts on it after showing the final status.
        if (presenter_.View().closeRequested) reject();
        return win::LResult{0};
    });
}

Tfm_TxcResolution::~Tfm_TxcResolution() {
    // The child widgets are deleted by the base class destructor, when presenter_ is already gone.
    // A signal raised then would run a handler on a dead presenter, so the children are cut off
    // first.
    cfgui::DetachChildSignals(*this);
    // This may still write the chosen size into the card, so the configuration has to be alive
    // when the dialog is destroyed.
    presenter_.FormDestroy();
}

void Tfm_TxcResolution::Render() {
    const TResolutionView& view = presenter_.View();
    // Filling the widgets would otherwise raise the same signals as the user does, and the
    // handlers would call the presenter and Render again from within this function.
    const QSignalBlocker b1(cbb_DVIFrame), b2(cbb_Resolution), b3(radbtn_Recommended), b4(radbtn_Custom),
        b5(rzspnedt_Resolution_W), b6(rzspnedt_Resolution_H), b7(chk_3D);
    // A position of -1, for a rate that is not in the list, leaves the combo box without a
    // selection.
    cbb_DVIFrame->setCurrentIndex(view.frameRate);
    cbb_Resolution->clear();
    for (const std::string& item : view.resolutions)
        cbb_Resolution->addItem(QString::fromStdString(item));
    cbb_Resolution->setCurrentIndex(view.resolution);
    // The two buttons exclude each other, and Qt ignores unchecking the one that is checked. The
    // call that passes true makes the switch, whichever of the two it is.
    radbtn_Custom->setChecked(view.custom);
    radbtn_Recommended->setChecked(!view.custom);
    cbb_Resolution->setEnabled(!view.custom);
    rzspnedt_Resolution_W->setEnabled(view.custom);
    rzspnedt_Resolution_H->setEnabled(view.custom);
    rzspnedt_Resolution_W->setValue(view.customWidth);
    rzspnedt_Resolution_H->setValue(view.customHeight);
    lbl_Clk->setText(QString::fromStdString(view.clock));
    chk_3D->setVisible(view.show3D);
    btn_3D->setVisible(view.show3D);
    chk_3D->setChecked(view.enable3D);
    btn_3D->setEnabled(view.enable3D);
    // An empty status leaves the bar as it is. The view keeps its last report, so later calls show
    // that text again.
    if (!view.status.empty()) ShowStatus(statbr_Status, view.status, view.statusColour);
}

void Tfm_TxcResolution::btn_3DClick() {
    if (presenter_.Card() == nullptr) return;
    // Works on the same card object as this dialog, so what its Setup stores is seen here without
    // copying back.
    Tfm_3DSetting dialog(state_, *presenter_.Card(), this);
    dialog.setWindowIcon(windowIcon());
    dialog.exec();
}

Tfm_3DSetting::Tfm_3DSetting(api::LibraryState& state, cfg::TTxc& txc, QWidget* parent)
    : QDialog(parent), presenter_(state, window_.handle()) {
    setWindowTitle(Tr("3D setting"));
    rb_LeftFirst = new QRadioButton(Tr("Left first"), this);
    rb_RightFirst = new QRadioButton(Tr("Right first"), this);
    spedt_DelayTime = new cfgui::TRzSpinEditEx(this);
    // The range is set before the first Render, because setValue would be held to the spin's
    // default range of 0 to 99.
    spedt_DelayTime->setRange(0, k3DDelayMax);
    spedt_DelayTime->setSingleStep(k3DDelayStep);
    spedt_DelayTime->setSuffix(" " + Tr("us"));
    // Leaving the spin is noticed through its FocusOut event, which eventFilter catches.
    spedt_DelayTime->installEventFilter(this);
    lbl_DelayTime_ms = new QLabel(this);
    btn_Setup = new QPushButton(Tr("Setup"), this);
    statbr_Status = new QStatusBar(this);
    auto* order = new QHBoxLayout;
    order->addWidget(rb_LeftFirst);
    order->addWidget(rb_RightFirst);
    auto* delay = new QHBoxLayout;
    delay->addWidget(new QLabel(Tr("Signal delay time"), this));
    delay->addWidget(spedt_DelayTime);
    delay->addWidget(lbl_DelayTime_ms);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(order);
    layout->addLayout(delay);
    layout->addWidget(btn_Setup, 0, Qt::AlignRight);
    layout->addWidget(statbr_Status);

    presenter_.FormShow(txc);
    Render();
    // One connection covers both buttons: they exclude each other, so choosing left first turns
    // this one off and passes false.
    connect(rb_RightFirst, &QRadioButton::toggled, this, [this](bool on) { presenter_.SetRightFirst(on); });
    // Runs while the user types, so the value is only clamped here. Rounding to the step waits
    // until the spin is left, or it would change digits during typing.
    connect(spedt_DelayTime, &QSpinBox::valueChanged, this, [this](int value) {
        presenter_.spedt_DelayTimeChange(value);
        Render();
    });
    connect(btn_Setup, &QPushButton::clicked, this, [this] {
        // Enter can press the button while the spin still has the focus, so the value is rounded
        // here as well before it is stored.
        presenter_.spedt_DelayTimeExit(spedt_DelayTime->value());
        presenter_.btn_SetupClick();
        Render();
    });
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        presenter_.OnSendStatus(id);
        Render();
        return win::LResult{0};
    });
}

Tfm_3DSetting::~Tfm_3DSetting() {
    cfgui::DetachChildSignals(*this);
}

// Rounds the delay when the spin loses the focus: 1003 becomes 1000, and Render shows it. The
// event goes on to the base class, so the spin still handles its own focus change.
bool Tfm_3DSetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spedt_DelayTime && event->type() == QEvent::FocusOut) {
        presenter_.spedt_DelayTimeExit(spedt_DelayTime->value());
        Render();
    }
    return QDialog::eventFilter(watched, event);
}

void Tfm_3DSetting::Render() {
    const T3DView& view = presenter_.View();
    // Without the blockers, setValue with a rounded delay would raise valueChanged and start a
    // nested Render.
    const QSignalBlocker b1(rb_LeftFirst), b2(rb_RightFirst), b3(spedt_DelayTime);
    rb_RightFirst->setChecked(view.rightFirst);
    rb_LeftFirst->setChecked(!view.rightFirst);
    spedt_DelayTime->setValue(view.delay);
    lbl_DelayTime_ms->setText(QString::fromStdString(view.delayMs));
    if (!view.status.empty()) ShowStatus(statbr_Status, view.status, view.statusColour);
}

}  // namespace kav::cfgwin
