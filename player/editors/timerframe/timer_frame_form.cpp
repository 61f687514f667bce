/*
 * Lays out the controls of the timer frame and connects them to TimerFrame, which does the
 * writing. User signals go down through Entered or PickInto, which open the matching guard for the
 * length of one call, or straight to the handlers that need no guard. ShowView carries values the
 * other way, from the element to the controls, and runs after binding, after translation and after
 * edits that affect other controls. The base frame and TimerFrame are bound to the same area, the
 * base first.
 */
#include "player/editors/timerframe/timer_frame_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/datetimebox/date_time_box.h"
#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/framebase/parts_signals.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/editors/timerframe/time_format_form.h"
#include "player/model/timer/timer_element.h"

namespace kav::editors::timerframe {

using kav::win::N_;

using kav::dialogs::Q;
using kav::editors::framebase::PaintBgr;
using kav::win::_;
namespace elementframe = kav::editors::elementframe;

namespace {

// Used both to display the picker and to parse the stored target, so the two can't drift apart. It
// must keep its single blank between date and time, because TargetChange splits there and
// TargetText joins there.
constexpr const char* kTargetFormat = "yyyy-MM-dd HH:mm:ss";

}  // namespace

TframTimer::TframTimer(kav::editors::framebase::FrameMainHost base, elementframe::DatetimePlay preview,
                       QWidget* parent)
    : QWidget(parent),
      frame_(elementframe::FormHost(
                 this,
                 [this](bool changebk, bool changefile) {
                     // base_ is still null while frame_ is being constructed. That works because
                     // the lambda reads it only when called, after the body has created the base
                     // frame.
                     base_->frame().updateareaproper(changebk, changefile);
                 },
                 std::move(preview)),
             [this](const std::string& format) { return TfrmTimeFormat::Edit(format, this); }) {
    base_ = new kav::editors::framebase::TframMain(std::move(base), this);
    setObjectName("framTimer");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    auto* form = new QFormLayout;
    base_->Body()->addLayout(form);

    dtpDate = new QDateTimeEdit(this);
    dtpDate->setObjectName("dtpDate");
    // Under a right-to-left layout Qt lays the sections out in reverse (01:01:01 01-01-2020); the
    // target reads left to right in every language. Set before the format is parsed.
    dtpDate->setLayoutDirection(Qt::LeftToRight);
    dtpDate->setDisplayFormat(QString::fromLatin1(kTargetFormat));
    dtpDate->setCalendarPopup(true);
    kav::common::TakeTypedDigits(dtpDate);
    form->addRow(elementframe::Caption(this, "Target Time"), dtpDate);
    cbFont = elementframe::FontNameCombo(this, "cbFont");
    form->addRow(elementframe::Caption(this, "Font Name"), cbFont);
    cbFontSize = new QSpinBox(this);
    cbFontSize->setObjectName("cbFontSize");
    // The range is wider than the sizes the frame accepts; FontSizeChange corrects the value once
    // editing is finished.
    cbFontSize->setRange(0, 100);
    sbtnFontColor = elementframe::ColourButton(this, "sbtnFontColor");
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(cbFontSize);
    fontRow->addWidget(sbtnFontColor);
    elementframe::AddFontToggles(this, fontRow, styleButtons, alignButtons);
    fontRow->addStretch(1);
    form->addRow(elementframe::Caption(this, "Font Size"), fontRow);
    chb_txt = elementframe::Keyed(new QCheckBox(this), "Static Text");
    chb_txt->setObjectName("chb_txt");
    edtConstText = new QLineEdit(this);
    edtConstText->setObjectName("edtConstText");
    edtConstText->setMaxLength(50);
    sbtntextColor = elementframe::ColourButton(this, "sbtntextColor");
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(edtConstText, 1);
    textRow->addWidget(sbtntextColor);
    form->addRow(chb_txt, textRow);
    // One row per part: check box name, caption key, unit edit name, digit combo name. The rows
    // follow the order of TimerPart, because the row number is later cast to it.
    const char* parts[4][4] = {{"chbDay", N_("Days"), "Edt_dayunit", "cmbdaylength"},
                               {"chbHour", N_("Hours"), "Edt_hourunit", "cmbhourlength"},
                               {"chbMinuter", N_("Minutes"), "Edt_minunit", "cmbminlength"},
                               {"chbSecond", N_("Seconds"), "Edt_secunit", "cmbseclength"}};
    for (size_t i = 0; i < 4; ++i) {
        partChecks[i] = elementframe::Keyed(new QCheckBox(this), parts[i][1]);
        partChecks[i]->setObjectName(parts[i][0]);
        unitEdits[i] = new QLineEdit(this);
        unitEdits[i]->setObjectName(parts[i][2]);
        lengthCombos[i] = elementframe::KeyedCombo(this, parts[i][3], {"Auto"});
        // "Auto" holds index 0, so the entries 1 to 8 sit at the index equal to their number, and
        // the index can be stored directly as the digit count.
        for (int n = 1; n <= 8; ++n)
            lengthCombos[i]->addItem(QString::number(n));
        auto* row = new QHBoxLayout;
        row->addWidget(unitEdits[i], 1);
        row->addWidget(lengthCombos[i]);
        form->addRow(partChecks[i], row);
    }
    chbunitshow = elementframe::Keyed(new QCheckBox(this), "Timer Unit");
    chbunitshow->setObjectName("chbunitshow");
    RadBtnTimerSingle = elementframe::Keyed(new QRadioButton(this), "Single Line");
    RadBtnTimerSingle->setObjectName("RadBtnTimerSingle");
    RadBtnTimermutil = elementframe::Keyed(new QRadioButton(this), "Multi-line");
    RadBtnTimermutil->setObjectName("RadBtnTimermutil");
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(chbunitshow);
    lineRow->addWidget(RadBtnTimerSingle);
    lineRow->addWidget(RadBtnTimermutil);
    form->addRow(lineRow);
    chbNoMinus = new QCheckBox(QStringLiteral("无负号"), this);
    chbNoMinus->setObjectName("chbNoMinus");
    chbNoMinus->setVisible(false);
    chbZero = elementframe::Keyed(new QCheckBox(this), "Timing zero");
    chbZero->setObjectName("chbZero");
    chbAddshow = elementframe::Keyed(new QCheckBox(this), "Timing accumulate");
    chbAddshow->setObjectName("chbAddshow");
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("自定义模式..."));
    SpeedButton1->setVisible(false);
    SpeedButton1->setEnabled(false);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(chbZero);
    optionRow->addWidget(chbAddshow);
    optionRow->addWidget(SpeedButton1);
    form->addRow(optionRow);
    bg_ = new elementframe::BackgroundGroupForm(
        frame_.Background(), *base_, kav::editors::framebase::TextureOpener::Timer,
        [this]() -> kav::model::ElementBackground* {
            // Looked up at the time of the call, since addcontent can bind another element or
            // none.
            return frame_.Element() ? &frame_.Element()->FBackground : nullptr;
        },
        [this] { frame_.backgroundpic(); }, false, this);
    base_->Body()->addWidget(bg_);
    base_->Body()->addStretch(1);

    connect(dtpDate, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // dateTimeChanged also fires when ShowView sets the picker, and without this test a mere
        // refresh would be written back and reported as an edit.
        if (!showing_) frame_.TargetChange(dtpDate->text().toStdString());
    });
    // activated comes only from a choice by the user, not from a selection made in code, so
    // ShowView can select the font without a write.
    connect(cbFont, &QComboBox::activated, this,
            [this](int) { Entered([this] { frame_.FontNameChange(cbFont->currentText().toStdString()); }); });
    connect(cbFontSize, &QSpinBox::editingFinished, this, [this] {
        // The answer is put back into the box because it may differ from what was typed: 3 becomes
        // 7.
        Entered([this] { cbFontSize->setValue(frame_.FontSizeChange(cbFontSize->value())); });
    });
    connect(sbtnFontColor, &QPushButton::clicked, this, [this] {
        if (auto* e = frame_.Element())
            PickInto(e->FMFont.color, [this](int32_t c) { frame_.FontColourChange(c); });
    });
    connect(sbtntextColor, &QPushButton::clicked, this, [this] {
        if (auto* e = frame_.Element())
            PickInto(e->FConstTextcolor, [this](int32_t c) { frame_.StaticTextColourChange(c); });
    });
    // A click on one of the buttons sends the state of all three, because FontStyleChange
    // overwrites bold, italic and underline together.
    for (QToolButton* button : styleButtons)
        connect(button, &QToolButton::clicked, this, [this] {
            frame_.FontStyleChange(styleButtons[0]->isChecked(), styleButtons[1]->isChecked(),
                                   styleButtons[2]->isChecked());
        });
    for (size_t i = 0; i < 3; ++i)
        connect(alignButtons[i], &QToolButton::clicked, this, [this, i] {
            frame_.AlignChange(static_cast<int>(i));
            // Redrawing from the element leaves just the button of the stored alignment checked,
            // whatever the click did to the others.
            ShowView();
        });
    connect(chb_txt, &QCheckBox::clicked, this, [this](bool on) {
        Entered([this, on] { frame_.StaticTextCheck(on); });
        // Brings the static text edit and its colour button in line with the box, as both are
        // enabled only while it is on.
        ShowView();
    });
    connect(edtConstText, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Capturing text by reference is fine here, because Entered runs the handler before it
        // returns. setText does not raise textEdited, so a refresh doesn't come back through this
        // slot.
        Entered([this, &text] { frame_.StaticText(text.toStdString()); });
    });
    for (size_t i = 0; i < 4; ++i) {
        const auto part = static_cast<TimerPart>(i);
        connect(partChecks[i], &QCheckBox::clicked, this, [this, part](bool on) {
            Entered([this, part, on] { frame_.PartCheck(part, on); });
            // When PartCheck refuses to hide the last part, the box has already lost its tick, and
            // this puts it back. It also enables or disables the part's unit edit and digit combo.
            ShowView();
        });
        connect(unitEdits[i], &QLineEdit::textEdited, this, [this, part](const QString& text) {
            Entered([this, part, &text] { frame_.UnitText(part, text.toStdString()); });
        });
        connect(lengthCombos[i], &QComboBox::activated, this, [this, part](int index) {
            Entered([this, part, index] { frame_.DigitCount(part, index); });
        });
    }
    // The unit display and the line mode go without Entered, since their handlers don't look at
    // benter.
    connect(chbunitshow, &QCheckBox::clicked, this, [this](bool on) { frame_.UnitShowCheck(on); });
    connect(RadBtnTimerSingle, &QRadioButton::clicked, this, [this] { frame_.LinesChange(false); });
    connect(RadBtnTimermutil, &QRadioButton::clicked, this, [this] { frame_.LinesChange(true); });
    connect(chbNoMinus, &QCheckBox::clicked, this,
            [this](bool on) { Entered([this, on] { frame_.OptionCheck(TimerOption::NoMinus, on); }); });
    connect(chbZero, &QCheckBox::clicked, this,
            [this](bool on) { Entered([this, on] { frame_.OptionCheck(TimerOption::Zero, on); }); });
    connect(chbAddshow, &QCheckBox::clicked, this,
            [this](bool on) { frame_.OptionCheck(TimerOption::Accumulate, on); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { frame_.FormatButton(); });
    // No timer is bound yet, so this leaves the form disabled until addcontent supplies one.
    ShowView();
}

TframTimer::~TframTimer() {
    // frame_ is destroyed before the QWidget destructor deletes the child controls. A signal sent
    // by a child in that phase would run a lambda on a dead frame_, so the connections have to go
    // first.
    kav::editors::framebase::DisconnectPartsFrom(*this);
}

// benter is true only while the handler runs, which is why the handler must do its work at once
// and not defer it.
void TframTimer::Entered(const std::function<void()>& handler) {
    frame_.benter = true;
    handler();
    frame_.benter = false;
}

// Opens the colour dialog on the current colour and stores the choice, if there is one. A
// successful store already lowers Colorenter through TakeColour; lowering it again below covers a
// dialog that was cancelled, where the flag would otherwise stay open for a later write.
void TframTimer::PickInto(int32_t current, const std::function<void(int32_t)>& store) {
    frame_.Colorenter = true;
    if (const auto bgr = elementframe::PickColour(this, current)) store(*bgr);
    frame_.Colorenter = false;
    ShowView();
}

void TframTimer::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                            int32_t index) {
    // Must come before frame_.addcontent, which resets the flag. Copied any later, the base frame
    // would see false and miss the request to stay quiet.
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kTimerAreaType), std::move(parentPlay), childIndex,
                      index);
    frame_.addcontent(area, index);
    // Only now does the element exist for an area that came in empty, so the controls can't be
    // filled earlier.
    ShowView();
}

void TframTimer::translate(int32_t n) {
    base_->translate(n);
    elementframe::RetranslateKeys(this);
    ShowView();
}

void TframTimer::ShowView() {
    const kav::model::TMTimer* e = frame_.Element();
    setEnabled(e != nullptr);
    // Placed before the early return so that the background group is refreshed even when no timer
    // is bound.
    bg_->ShowView();
    if (!e) return;
    // Raised for the whole refresh, because setting the picker below emits dateTimeChanged.
    showing_ = true;
    elementframe::SelectFont(cbFont, e->FMFont.name);
    PaintBgr(sbtnFontColor, e->FMFont.color);
    cbFontSize->setValue(e->FMFont.size);
    styleButtons[0]->setChecked(e->FMFont.bold);
    styleButtons[1]->setChecked(e->FMFont.italic);
    styleButtons[2]->setChecked(e->FMFont.underline);
    for (size_t i = 0; i < 3; ++i)
        alignButtons[i]->setChecked(static_cast<int>(i) == e->FShowalign);
    // setText moves the cursor to the end, so text that already matches is left alone. The unit
    // edits below are treated the same way.
    if (edtConstText->text() != Q(e->FConstText)) edtConstText->setText(Q(e->FConstText));
    const QDateTime target = QDateTime::fromString(Q(TargetText(e->FArriveDate, e->FArriveTime)),
                                                   QString::fromLatin1(kTargetFormat));
    // A stored target that doesn't parse leaves the picker at its former value. Empty date and
    // time, for instance, join to a single blank, which is not valid.
    if (target.isValid()) dtpDate->setDateTime(target);
    chb_txt->setChecked(e->FShowtxt);
    edtConstText->setEnabled(e->FShowtxt);
    sbtntextColor->setEnabled(e->FShowtxt);
    PaintBgr(sbtntextColor, e->FConstTextcolor);
    chbunitshow->setChecked(e->FText.showUnit);
    const auto& t = e->FText;
    // These three arrays keep the order day, hour, minute, second, so that index i means the same
    // part here as in partChecks, unitEdits and lengthCombos.
    const bool shown[4] = {t.showDay, t.showHour, t.showMinute, t.showSecond};
    const std::string* units[4] = {&t.dayUnit, &t.hourUnit, &t.minuteUnit, &t.secondUnit};
    const int lengths[4] = {t.dayLength, t.hourLength, t.minLength, t.secLength};
    for (size_t i = 0; i < 4; ++i) {
        partChecks[i]->setChecked(shown[i]);
        unitEdits[i]->setEnabled(shown[i]);
        lengthCombos[i]->setEnabled(shown[i]);
        if (unitEdits[i]->text() != Q(*units[i])) unitEdits[i]->setText(Q(*units[i]));
        // The stored count serves as the index: 0 selects "Auto" and 3 selects the entry "3".
        lengthCombos[i]->setCurrentIndex(lengths[i]);
    }
    (e->FShowMultLine ? RadBtnTimermutil : RadBtnTimerSingle)->setChecked(true);
    chbNoMinus->setChecked(e->FShowMinus);
    chbZero->setChecked(t.showZero);
    chbAddshow->setChecked(t.showAdd);
    showing_ = false;
}

}  // namespace kav::editors::timerframe
