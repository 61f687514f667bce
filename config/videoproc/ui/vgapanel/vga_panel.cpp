/*
 * Builds a column of captioned panels and connects their controls to two presenters, one for the
 * buttons and one for the two start positions. A start edit goes through StartEdited to the
 * presenter's rule, and ShowView then writes the resulting value back into the edit. Device data
 * comes the other way: Sync and showEvent load both presenters, and ShowView copies their views
 * into the widgets. ShowView raises filling_ while it writes, so that its own changes are not
 * taken for the user's. The controls must exist before the first Sync or ShowView, as both use the
 * pointers unchecked.
 */
#include "config/videoproc/ui/vgapanel/vga_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "config/videoproc/ui/effects/repeat_pump.h"
#include "config/videoproc/ui/widgets/page_sync.h"

namespace kav::vp {
namespace {

// The captions' column, the same in every panel.
constexpr int kCaptionWidth = 130;

std::size_t Slot(TQIVRepeatValue value) {
    return static_cast<std::size_t>(value);
}

}  // namespace

// The parameter env is not moved into buttons_, because start_ still reads its fields afterwards.
TQIVVgaPanel::TQIVVgaPanel(TQIVPageEnvironment env, win::Clock& clock,
                           std::function<TQIVVgaEnabled()> enabled, QWidget* parent)
    : QGroupBox(parent),
      buttons_(env),
      start_({env.dispatcher, env.qiv, env.shared, env.applyAll, clock}),
      enabled_(std::move(enabled)) {
    setObjectName(QStringLiteral("rzpnl_VGA"));
    texts_.Add(win::N_("VGA setting"), [this](const QString& t) { setTitle(t); });
    // Created before the start edits, because StartEdited calls it without a null check.
    pump_ = new TQIVRepeatPump(start_, this);
    auto* column = new QVBoxLayout(this);

    rzpnl_VGA_Adjust = AddPanel("rzpnl_VGA_Adjust", "VGA automatic adjustment");
    // The cast holds because AddPanel gives each panel a QGridLayout; the button and start edit
    // helpers rely on the same.
    auto* adjust = static_cast<QGridLayout*>(rzpnl_VGA_Adjust->layout());
    rzbtbtn_VGA_Adjust = new QPushButton(rzpnl_VGA_Adjust);
    rzbtbtn_VGA_Adjust->setObjectName(QStringLiteral("rzbtbtn_VGA_Adjust"));
    texts_.Add(win::N_("Auto adjust"), [this](const QString& t) { rzbtbtn_VGA_Adjust->setText(t); });
    adjust->addWidget(rzbtbtn_VGA_Adjust, 0, 1);
    connect(rzbtbtn_VGA_Adjust, &QPushButton::clicked, this,
            [this] { buttons_.Press(TQIVOtherSetting::VGAAdjust); });
    RzSpinEdit_VGA_X =
        AddStartEdit(rzpnl_VGA_Adjust, "RzSpinEdit_VGA_X", "Horizontal start", TQIVRepeatValue::VGA_X);
    RzSpinEdit_VGA_Y =
        AddStartEdit(rzpnl_VGA_Adjust, "RzSpinEdit_VGA_Y", "Vertical start", TQIVRepeatValue::VGA_Y);
    column->addWidget(rzpnl_VGA_Adjust);

    const auto button = [this](QWidget* panel, const char* name, const char* text) {
        auto* b = new QPushButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        texts_.Add(text, [b](const QString& t) { b->setText(t); });
        static_cast<QGridLayout*>(panel->layout())->addWidget(b, 0, 1);
        return b;
    };
    rzpnl_VGA_DDC = AddPanel("rzpnl_VGA_DDC", "VGA-DDC");
    rzbtbtn_VGA_DDC = button(rzpnl_VGA_DDC, "rzbtbtn_VGA_DDC", win::N_("Writing"));
    connect(rzbtbtn_VGA_DDC, &QPushButton::clicked, this, [this] { buttons_.WriteVGADDC(); });
    rzpnl_ADC = AddPanel("rzpnl_ADC", "ADC calibration");
    rzbtbtn_ADC_Check = button(rzpnl_ADC, "rzbtbtn_ADC_Check", win::N_("Calibration"));
    rzpnl_VGA_ADC = AddPanel("rzpnl_VGA_ADC", "VGA ADC calibration");
    rzbtbtn_VGA_ADC_Check = button(rzpnl_VGA_ADC, "rzbtbtn_VGA_ADC_Check", win::N_("Calibration"));
    // Both buttons press the same setting; the model's shape decides in ShowView which of their
    // panels is seen.
    for (QPushButton* adc : {rzbtbtn_ADC_Check, rzbtbtn_VGA_ADC_Check})
        connect(adc, &QPushButton::clicked, this, [this] { buttons_.Press(TQIVOtherSetting::ADCCheck); });
    rzpnl_CVBS_ADC = AddPanel("rzpnl_CVBS_ADC", "CV ADC calibration");
    rzbtbtn_CVBS_ADC_Check = button(rzpnl_CVBS_ADC, "rzbtbtn_CVBS_ADC_Check", win::N_("Calibration"));
    connect(rzbtbtn_CVBS_ADC_Check, &QPushButton::clicked, this,
            [this] { buttons_.Press(TQIVOtherSetting::CVBSADCCheck); });
    for (QWidget* panel : {rzpnl_VGA_DDC, rzpnl_ADC, rzpnl_VGA_ADC, rzpnl_CVBS_ADC})
        column->addWidget(panel);

    // Set up only now that all controls exist, since Sync enables and disables them directly.
    new TQIVPageSync(this, [this] { Sync(); });
    // Both presenters are loaded before ShowView, which takes the values and the panels'
    // visibility from them.
    buttons_.LoadFromDevice();
    start_.LoadFromDevice();
    ShowView();
}

// The panel gets the same minimum caption width as its siblings, so their controls line up. It is
// not placed yet: the caller adds it to the column.
QWidget* TQIVVgaPanel::AddPanel(const char* name, const char* caption) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, kCaptionWidth);
    grid->setColumnStretch(1, 1);
    // The caption on the left of the panel's first control.
    auto* title = new QLabel(panel);
    title->setWordWrap(true);
    texts_.Add(caption, [title](const QString& t) { title->setText(t); });
    grid->addWidget(title, 0, 0);
    return panel;
}

QSpinBox* TQIVVgaPanel::AddStartEdit(QWidget* panel, const char* name, const char* caption,
                                     TQIVRepeatValue value) {
    auto* grid = static_cast<QGridLayout*>(panel->layout());
    auto* label = new QLabel(panel);
    texts_.Add(caption, [label](const QString& t) { label->setText(t); });
    // A plain spin edit over the signed 16 bits: it takes a minus sign and a value beyond the model's
    // range, which the start's rule then brings within it.
    auto* edit = new QSpinBox(panel);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    // It acts when it is left, Enter is pressed or a spin button is used, not at each key typed.
    edit->setKeyboardTracking(false);
    // The caption already fills row 0, so the first edit lands in row 1 and the next in row 2.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    // A change, and leaving the edit, are handled as the edit left.
    connect(edit, &QSpinBox::valueChanged, this, [this, edit, value](int) { StartEdited(edit, value); });
    // Leaving a changed edit raises both signals, so StartEdited can run twice for one entry.
    connect(edit, &QSpinBox::editingFinished, this, [this, edit, value] { StartEdited(edit, value); });
    return edit;
}

// The text goes to the presenter as typed, and ShowView then shows what the rule made of it. With
// a maximum of 300, a typed 350 turns into 300 at once.
void TQIVVgaPanel::StartEdited(QSpinBox* edit, TQIVRepeatValue value) {
    if (filling_) return;
    const QString text = edit->cleanText();
    if (text == QLatin1String("-")) {
        // A minus sign alone puts the stored value back.
        ShowView();
        // Leaves before the rule and the pump, so a half-typed number starts no send.
        return;
    }
    start_.VGAEditExit(value, text.toStdString());
    pump_->Arm();
    ShowView();
}

void TQIVVgaPanel::ShowView() {
    // Raised for the whole method, not just the value writes: hiding a panel can take the focus
    // from an edit, which then emits editingFinished after its signal blocker is gone.
    filling_ = true;
    for (auto [edit, value] : {std::pair{RzSpinEdit_VGA_X, TQIVRepeatValue::VGA_X},
                               std::pair{RzSpinEdit_VGA_Y, TQIVRepeatValue::VGA_Y}}) {
        const TQIVValueEdit& v = start_.view().edits[Slot(value)];
        const QSignalBlocker block(edit);
        // An equal value is not written, which leaves the edit alone when nothing changed.
        if (edit->value() != v.value) edit->setValue(v.value);
    }
    const TQIVOtherShape& shape = buttons_.view().shape;
    rzpnl_VGA_Adjust->setVisible(shape.vgaAdjust);
    rzpnl_VGA_DDC->setVisible(shape.vgaDdc);
    rzpnl_ADC->setVisible(shape.adc);
    rzpnl_VGA_ADC->setVisible(shape.vgaAdc);
    rzpnl_CVBS_ADC->setVisible(shape.cvbsAdc);
    filling_ = false;
}

// Enabled states are applied on every run, but the view is redrawn only when one of the loads
// reports a change.
void TQIVVgaPanel::Sync() {
    // Without a callback everything is allowed; a default TQIVVgaEnabled would disable all the
    // controls.
    const TQIVVgaEnabled allowed = enabled_ ? enabled_() : TQIVVgaEnabled{true, true, true};
    for (QWidget* w : std::initializer_list<QWidget*>{rzbtbtn_VGA_Adjust, RzSpinEdit_VGA_X, RzSpinEdit_VGA_Y,
                                                      rzbtbtn_VGA_DDC})
        w->setEnabled(allowed.vga);
    rzbtbtn_ADC_Check->setEnabled(allowed.adc);
    rzbtbtn_VGA_ADC_Check->setEnabled(allowed.adc);
    rzbtbtn_CVBS_ADC_Check->setEnabled(allowed.cvbsAdc);
    // Kept in its own variable so that this load and the next are both tried; joined directly with
    // ||, a changed shape would skip the start values.
    const bool shape = buttons_.LoadFromDevice();
    // A value read back reaches the edits, unless the user is typing in one.
    const bool values =
        !RzSpinEdit_VGA_X->hasFocus() && !RzSpinEdit_VGA_Y->hasFocus() && start_.LoadFromDevice();
    if (shape || values) ShowView();
}

// Unlike Sync, this loads the start values whatever has the focus and redraws without asking for a
// change, so a panel shown again does not keep old contents. The closing Sync brings the enabled
// states up to date.
void TQIVVgaPanel::showEvent(QShowEvent* event) {
    QGroupBox::showEvent(event);
    texts_.Translate();
    buttons_.LoadFromDevice();
    start_.LoadFromDevice();
    ShowView();
    Sync();
}

}  // namespace kav::vp
