/*
 * Builds the Qt property panel for a temperature and humidity sensor area and connects its
 * controls to SensorFrame, which does the editing. User input runs from a control's signal to a
 * frame_ handler that works on the bound TMSensorTH, and ShowView carries the element's values
 * back into the controls. The showing_ flag keeps these two directions apart, so that filling a
 * control is not taken for an edit. Update notices from frame_ are passed on to the base form's
 * frame. While frame_ has no element the whole panel is disabled.
 */
#include "player/editors/sensorframe/sensor_frame_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::editors::sensorframe {

using kav::win::N_;

using kav::dialogs::Q;
using kav::editors::framebase::PaintBgr;
using kav::editors::framebase::ToolButton;
using kav::win::_;
namespace elementframe = kav::editors::elementframe;

namespace {

// A spin box without a range of its own, at most `digits` characters.
QSpinBox* FreeSpin(QWidget* parent, const char* name, int digits) {
    // The limits follow from the number of characters, with the minus sign counted as one. For 3
    // digits the loop leaves limit at 100, giving -99 to 999; for 5 digits it is 10000, giving
    // -9999 to 99999.
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    int limit = 1;
    for (int i = 1; i < digits; ++i)
        limit *= 10;
    spin->setRange(-(limit - 1), limit * 10 - 1);
    return spin;
}

}  // namespace

// frame_ is initialised before base_ points to a form, so its update callback captures this and
// reads base_ only when it is called. Nothing may trigger that callback before the first line of
// the body has created the base form.
TUFramSensorTH::TUFramSensorTH(kav::editors::framebase::FrameMainHost base,
                               elementframe::DatetimePlay preview, QWidget* parent)
    : QWidget(parent),
      frame_(elementframe::FormHost(
          this,
          [this](bool changebk, bool changefile) { base_->frame().updateareaproper(changebk, changefile); },
          std::move(preview))) {
    base_ = new kav::editors::framebase::TframMain(std::move(base), this);
    setObjectName("UFramSensorTH");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    auto* form = new QFormLayout;
    cmbshowstyle = elementframe::KeyedCombo(this, "cmbshowstyle", {"Temperature", "Humidity"});
    form->addRow(elementframe::Caption(this, "Display type"), cmbshowstyle);
    comb_AreavarMode = elementframe::KeyedCombo(this, "comb_AreavarMode", {"Integer", "Float"});
    form->addRow(elementframe::Caption(this, "Mode"), comb_AreavarMode);
    Spedt_Correctv = FreeSpin(this, "Spedt_Correctv", 3);
    form->addRow(elementframe::Caption(this, "Correction value"), Spedt_Correctv);
    Spedt_ValueW = FreeSpin(this, "Spedt_ValueW", 3);
    form->addRow(elementframe::Caption(this, "Value width"), Spedt_ValueW);
    base_->Body()->addLayout(form);
    // The page order is fixed: temperature must be index 0 and humidity index 1, because ShowView
    // picks the page from FDisplayMode by number.
    RzPageControl1 = new QStackedWidget(this);
    RzPageControl1->addWidget(BuildPage(Reading::Temperature));
    RzPageControl1->addWidget(BuildPage(Reading::Humidity));
    base_->Body()->addWidget(RzPageControl1);
    // The background group asks for its data through this getter at the time of use, because the
    // element changes with each selected area. It must cope with null, which is what it gets while
    // no element is bound.
    bg_ = new elementframe::BackgroundGroupForm(
        frame_.Background(), *base_, kav::editors::framebase::TextureOpener::Sensor,
        [this]() -> kav::model::ElementBackground* {
            return frame_.Element() ? &frame_.Element()->FBackground : nullptr;
        },
        [this] { frame_.backgroundpic(); }, true, this);
    base_->Body()->addWidget(bg_);
    base_->Body()->addStretch(1);

    // ShowView sets this combo too, which emits the same signal, so the guard stops the value from
    // being written back. After a real choice ShowView runs again to bring the matching page to
    // the front.
    connect(cmbshowstyle, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (showing_) return;
        frame_.DisplayTypeChange(i);
        ShowView();
    });
    connect(comb_AreavarMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!showing_) frame_.ValueModeChange(i);
    });
    connect(Spedt_Correctv, &QSpinBox::valueChanged, this, [this](int v) {
        if (!showing_) frame_.CorrectionChange(v);
    });
    connect(Spedt_ValueW, &QSpinBox::valueChanged, this, [this](int v) {
        if (!showing_) frame_.ValueWidthChange(v);
    });
    ShowView();
}

// Makes one page and stores its controls in pages at the index of the reading. Both readings share
// this code and differ in captions, choices and object names, so a new control has to be added
// here, in ReadingControls and in ShowView.
QWidget* TUFramSensorTH::BuildPage(Reading reading) {
    const bool temp = reading == Reading::Temperature;
    // This part goes into the middle of the object names: "Temp" gives comb_AreaTemptype and
    // Temp_sbtnBold, "Humi" gives comb_AreaHumitype and Humi_sbtnBold.
    const QString kind = temp ? QStringLiteral("Temp") : QStringLiteral("Humi");
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    ReadingControls& c = pages[static_cast<size_t>(reading)];
    c.sensor = elementframe::KeyedCombo(
        page, "comb_Area" + kind + "type",
        temp ? std::vector<const char*>{"Temperature sensor 1", "Temperature sensor 2"}
             : std::vector<const char*>{N_("Temp and hum sensor 1"), N_("Temp and hum sensor 2")});
    form->addRow(elementframe::Caption(this, "Sensor type"), c.sensor);
    c.unit = elementframe::KeyedCombo(
        page, "comb_Area" + kind + "unit",
        temp ? std::vector<const char*>{"Degrees Celsius", "Degree Fahrenheit", "Degrees Celsius(None)",
                                        "Degree Fahrenheit(None)"}
             : std::vector<const char*>{N_("Relative humidity(%RH)"), "None"});
    form->addRow(elementframe::Caption(this, temp ? "Temperature unit" : N_("Humidity unit")), c.unit);
    c.font = elementframe::FontNameCombo(page, temp ? "comb_AreaTempFont" : "comb_AreaHumiFont");
    form->addRow(elementframe::Caption(this, "Font Name"), c.font);
    c.size = new QSpinBox(page);
    c.size->setObjectName(temp ? "SpinEdit3" : "SpinEdit4");
    c.size->setRange(0, 100);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(c.size);
    const QString prefix = kind + "_sbtn";
    // The order bold, italic, underline matters, since the click handler and ShowView address the
    // buttons by index 0, 1 and 2.
    c.style = {ToolButton(page, styleRow, (prefix + "Bold").toLatin1().constData(), "Bold"),
               ToolButton(page, styleRow, (prefix + "I").toLatin1().constData(), "Italic"),
               ToolButton(page, styleRow, (prefix + "U").toLatin1().constData(), "Underline")};
    for (QToolButton* b : c.style)
        b->setCheckable(true);
    styleRow->addStretch(1);
    form->addRow(elementframe::Caption(this, "Font Size"), styleRow);
    c.showText = elementframe::Keyed(new QCheckBox(page), "Static text");
    c.showText->setObjectName("tntchk_Area" + kind + "_txt");
    c.text = new QLineEdit(page);
    c.text->setObjectName("tnted_Area" + kind + "_txt");
    c.text->setMaxLength(20);
    form->addRow(c.showText, c.text);
    c.normal =
        elementframe::ColourButton(page, temp ? "ColorPB_Temp_NormalColor" : "ColorPB_Humi_NormalColor");
    form->addRow(elementframe::Caption(this, "Normal color"), c.normal);
    c.alarm = elementframe::ColourButton(
        page, temp ? "ColorPB_Temp_ThresholdColor" : "ColorPB_Humi_ThresholdColor");
    form->addRow(elementframe::Caption(this, "Threshold Color"), c.alarm);
    c.condition =
        elementframe::KeyedCombo(page, "comb_Area" + kind + "Con", {"Less than", "Greater than", ""});
    form->addRow(elementframe::Caption(this, "Conditions"), c.condition);
    c.threshold = FreeSpin(page, temp ? "SpinEdit5" : "SpinEdit6", 5);
    form->addRow(elementframe::Caption(this, "Threshold"), c.threshold);

    // Qt reports index -1 when a combo loses its selection, and that must not reach the element as
    // a value. The handler is captured by copy because the parameter is gone once onIndex returns,
    // long before the signal fires.
    auto onIndex = [this](QComboBox* combo, std::function<void(int)> handler) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, handler](int i) {
            if (!showing_ && i >= 0) handler(i);
        });
    };
    onIndex(c.sensor, [this, reading](int i) { frame_.SensorChange(reading, i); });
    onIndex(c.unit, [this, reading](int i) { frame_.UnitChange(reading, i); });
    onIndex(c.condition, [this, reading](int i) { frame_.ConditionChange(reading, i); });
    connect(c.threshold, &QSpinBox::valueChanged, this, [this, reading](int v) {
        if (!showing_) frame_.ThresholdChange(reading, v);
    });
    // The activated signal comes from a user's choice and not from setCurrentIndex, so this
    // handler needs no showing_ check when ShowView selects the font.
    connect(c.font, &QComboBox::activated, this, [this, reading, font = c.font](int) {
        frame_.FontNameChange(reading, font->currentText().toStdString());
    });
    // Waiting for editingFinished keeps half-typed numbers away from the element: typing 12 is not
    // handled as 1 first. FontSizeChange may return a different size from the one entered, for
    // example 7 for 5, and that result is put back into the box.
    connect(c.size, &QSpinBox::editingFinished, this, [this, reading, size = c.size] {
        Entered([this, reading, size] { size->setValue(frame_.FontSizeChange(reading, size->value())); });
    });
    // A click on one button sends the state of the three together, so FontStyleChange receives the
    // complete style and not a single toggle.
    for (QToolButton* b : c.style)
        connect(b, &QToolButton::clicked, this, [this, reading, style = c.style] {
            frame_.FontStyleChange(reading, style[0]->isChecked(), style[1]->isChecked(),
                                   style[2]->isChecked());
        });
    // ShowView follows because the text box is enabled or disabled by the element's flag, which
    // this click may have changed.
    connect(c.showText, &QCheckBox::clicked, this, [this, reading](bool on) {
        Entered([this, reading, on] { frame_.StaticTextCheck(reading, on); });
        ShowView();
    });
    // Qt emits textEdited for typing but not for setText, so ShowView can fill the box without
    // coming back here. Capturing text by reference is fine, as Entered runs the handler before it
    // returns.
    connect(c.text, &QLineEdit::textEdited, this, [this, reading](const QString& text) {
        Entered([this, reading, &text] { frame_.StaticText(reading, text.toStdString()); });
    });
    for (const auto& [button, which] :
         {std::pair{c.normal, ReadingColour::Normal}, std::pair{c.alarm, ReadingColour::Threshold}})
        connect(button, &QPushButton::clicked, this, [this, reading, which] {
            auto* e = frame_.Element();
            if (!e) return;
            const bool t = reading == Reading::Temperature;
            const int32_t current = which == ReadingColour::Normal
                                        ? (t ? e->FTempNormalColor : e->FHumiNormalColor)
                                        : (t ? e->FTempThresholdColor : e->FHumiThresholdColor);
            // Colorenter has to be up before the picker opens and stay up through ColourChange,
            // and it is lowered whether or not a colour was picked. The test is for a result being
            // present, so black, with the value 0, still counts as a choice.
            frame_.Colorenter = true;
            if (const auto bgr = elementframe::PickColour(this, current))
                frame_.ColourChange(reading, which, *bgr);
            frame_.Colorenter = false;
            ShowView();
        });
    return page;
}

// Marks the handler's run as coming from the user's own input in a control. FontSizeChange, for
// one, leaves the element untouched while benter is down, so calling it without this wrapper would
// lose the new size.
void TUFramSensorTH::Entered(const std::function<void()>& handler) {
    frame_.benter = true;
    handler();
    frame_.benter = false;
}

void TUFramSensorTH::addcontent(kav::model::TElementContainer* area, std::string parentPlay,
                                int32_t childIndex, int32_t index) {
    // The flag is handed to the base's frame before either addcontent runs. The base is bound to
    // the area before frame_, because frame_.addcontent can send an update notice, and that notice
    // goes through the base's frame.
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kSensorAreaType), std::move(parentPlay), childIndex,
                      index);
    frame_.addcontent(area, index);
    ShowView();
}

// ShowView comes last so that the controls show the element's values again after their captions
// have been replaced.
void TUFramSensorTH::translate(int32_t n) {
    base_->translate(n);
    elementframe::RetranslateKeys(this);
    ShowView();
}

void TUFramSensorTH::ShowView() {
    const kav::model::TMSensorTH* e = frame_.Element();
    setEnabled(e != nullptr);
    // The background group is refreshed before the null check, so it also learns that there is no
    // element. The early return below happens before showing_ is raised and so cannot leave it
    // set.
    bg_->ShowView();
    if (!e) return;
    // From here to the end of the method the index and value handlers ignore their signals.
    // Without this, setting one control would start an edit from a half-filled panel. A spin box
    // also clamps what it is given, so a width of 1000 would show as 999, and the flag keeps that
    // from being written back.
    showing_ = true;
    cmbshowstyle->setCurrentIndex(e->FDisplayMode);
    RzPageControl1->setCurrentIndex(e->FDisplayMode == 1 ? 1 : 0);
    comb_AreavarMode->setCurrentIndex(e->FvarMode);
    Spedt_Correctv->setValue(e->FCorrectValue);
    Spedt_ValueW->setValue(e->FValueWidth);
    // Pairs with ReadingControls so that one loop can fill both pages. The font and text are
    // references into the element, valid only for this call.
    struct Fields {
        int sensor, unit;
        const kav::model::ElementFont& font;
        bool showText;
        const std::string& text;
        int32_t normal, alarm;
        int condition, threshold;
    };
    // The entries are positional: the first belongs to pages[0], temperature, and the second to
    // pages[1], humidity. Within an entry the order must follow the members of Fields, since
    // several neighbours are plain integers and a swap would still compile.
    const Fields fields[2] = {
        {e->FTempmode, e->FTempunit, e->FTempFont, e->FTempShowTxt, e->FTempTxt, e->FTempNormalColor,
         e->FTempThresholdColor, e->FTempThresholdCon, e->FTempThresholdValue},
        {e->FHumimode, e->FHumiunit, e->FHumiFont, e->FHumiShowTxt, e->FHumiTxt, e->FHumiNormalColor,
         e->FHumiThresholdColor, e->FHumiThresholdCon, e->FHumiThresholdValue}};
    for (size_t i = 0; i < 2; ++i) {
        const ReadingControls& c = pages[i];
        const Fields& f = fields[i];
        c.sensor->setCurrentIndex(f.sensor);
        c.unit->setCurrentIndex(f.unit);
        elementframe::SelectFont(c.font, f.font.name);
        c.size->setValue(f.font.size);
        c.style[0]->setChecked(f.font.bold);
        c.style[1]->setChecked(f.font.italic);
        c.style[2]->setChecked(f.font.underline);
        c.showText->setChecked(f.showText);
        c.text->setEnabled(f.showText);
        // Setting a line edit moves its cursor to the end and clears its undo history, so the text
        // is replaced only when it differs.
        if (c.text->text() != Q(f.text)) c.text->setText(Q(f.text));
        PaintBgr(c.normal, f.normal);
        PaintBgr(c.alarm, f.alarm);
        c.condition->setCurrentIndex(f.condition);
        c.threshold->setValue(f.threshold);
    }
    showing_ = false;
}

}  // namespace kav::editors::sensorframe
