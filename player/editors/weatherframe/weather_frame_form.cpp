/*
 * Builds the weather editor's widgets and connects them to a WeatherFrame, which holds the editing
 * logic. A user action calls one edit method of frame_, and where that edit can affect other
 * controls ShowView then copies the element and the view back into the widgets. Because that
 * copying also fires change signals, showing_ is set around it and the index and hold handlers
 * ignore signals while it is on. addcontent binds the common base form first and then frame_, and
 * fills the transition list on the first binding.
 */
#include "player/editors/weatherframe/weather_frame_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/framebase/play_item_form.h"
#include "player/model/weather/weather_element.h"

namespace kav::editors::weatherframe {

using kav::dialogs::Q;
using kav::editors::framebase::PaintBgr;
using kav::win::_;
using kav::win::N_;
namespace elementframe = kav::editors::elementframe;

namespace {

QString T(const char* text) {
    return Q(_(text));
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

// Both ends are included, so Numbers(1, 8) gives eight entries. The handlers pass on the index, so
// the entry "1" is stored as speed 0.
QStringList Numbers(int from, int to) {
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i);
    return items;
}

// The text is an untranslated key that Keyed turns into the caption, and the tag is the enum value
// the handlers cast back.
struct MenuItem {
    const char* text;
    int tag;
    bool hidden;
};

// Tags must equal the AirDetail values, which start at 1. Hidden entries still become actions, so
// the menu's positions match this table.
constexpr MenuItem kAirItems[] = {{N_("quality"), 1, false}, {N_("AQI"), 2, false},
                                  {N_("PM2.5"), 3, false},   {N_("MajorPollutants"), 4, true},
                                  {N_("O3"), 5, false},      {N_("CO"), 6, true},
                                  {N_("PM10"), 7, true},     {N_("SO2"), 8, false},
                                  {N_("NO2"), 9, false}};
// Here the tags are WeatherIndex values, which start at 0 and also select the flag in IndexFlag.
constexpr MenuItem kIndexItems[] = {
    {N_("Morning exercise"), 0, true}, {N_("Comfort degree"), 1, true},
    {N_("Clothing"), 2, false},        {N_("Cold"), 3, false},
    {N_("Air drying"), 4, true},       {N_("Tourism"), 5, true},
    {N_("Car washing"), 6, false},     {N_("Motion"), 7, false},
    {N_("Dating"), 8, true},           {N_("Umbrella"), 9, false},
    {N_("Allergy"), 10, false},        {N_("Ultraviolet intensity"), 11, false}};

}  // namespace

// frame_ is constructed before base_ is assigned. Its report callback reads base_ only when
// called, so nothing may make frame_ report before the first statement of the body has run.
TframWeather::TframWeather(kav::editors::framebase::FrameMainHost base, WeatherFrame::Source source,
                           QWidget* parent)
    : QWidget(parent),
      frame_(elementframe::FormHost(this,
                                    [this](bool changebk, bool changefile) {
                                        base_->frame().updateareaproper(changebk, changefile);
                                    },
                                    {}),
             std::move(source)) {
    base_ = new kav::editors::framebase::TframMain(std::move(base), this);
    setObjectName("framWeather");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(base_);
    auto* form = new QFormLayout;
    base_->Body()->addLayout(form);
    cob_AreaWeather_Country = Combo(this, "cob_AreaWeather_Country");
    form->addRow(elementframe::Caption(this, "Country"), cob_AreaWeather_Country);
    cob_AreaWeather_Province = Combo(this, "cob_AreaWeather_Province");
    cob_AreaWeather_District = Combo(this, "cob_AreaWeather_District");
    cob_AreaWeather_City = Combo(this, "cob_AreaWeather_City");
    auto* region = new QHBoxLayout;
    region->addWidget(cob_AreaWeather_Province);
    region->addWidget(cob_AreaWeather_District);
    region->addWidget(cob_AreaWeather_City);
    form->addRow(elementframe::Caption(this, "City"), region);
    // The order of the entries is the stored value: 0 for a single line, 1 for several.
    cob_ShowStyle = elementframe::KeyedCombo(this, "cob_ShowStyle", {"Single Line", "Multi-line"});
    form->addRow(elementframe::Caption(this, "Show Type"), cob_ShowStyle);
    // IconSizeChange accepts 0 to 4, one for each entry, and the index is what gets stored; 2 is
    // "32x24".
    cbbIconSize = Combo(this, "cbbIconSize", {"16x12", "24x16", "32x24", "48x36", "64x48"});
    form->addRow(elementframe::Caption(this, "Weather icon size"), cbbIconSize);
    cbFont = elementframe::FontNameCombo(this, "cbFont");
    form->addRow(elementframe::Caption(this, "Font Name"), cbFont);
    cbFontSize = new QSpinBox(this);
    cbFontSize->setObjectName("cbFontSize");
    cbFontSize->setRange(0, 100);
    sbtntextColor = elementframe::ColourButton(this, "sbtntextColor");
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(cbFontSize);
    elementframe::AddFontToggles(this, fontRow, styleButtons, alignButtons);
    // The alignment buttons are hidden but still connected, and ShowView keeps their marks in step
    // with the element.
    for (QToolButton* button : alignButtons)
        button->setVisible(false);
    fontRow->addWidget(sbtntextColor);
    fontRow->addStretch(1);
    form->addRow(elementframe::Caption(this, "Font Size"), fontRow);
    cbDirection = Combo(this, "cbDirection");
    form->addRow(elementframe::Caption(this, "Display stunts"), cbDirection);
    // Two lists share the speed row. ShowView shows the 16-step one for ordinary transitions and
    // the 8-step one for continuous movements, and both feed SpeedChange.
    cbspeed_normal = Combo(this, "cbspeed_normal", Numbers(1, 16));
    cbSpeed = Combo(this, "cbSpeed", Numbers(1, 8));
    auto* speeds = new QHBoxLayout;
    speeds->addWidget(cbspeed_normal);
    speeds->addWidget(cbSpeed);
    form->addRow(elementframe::Caption(this, "Run Speed"), speeds);
    SpEdtDelay = new QSpinBox(this);
    SpEdtDelay->setObjectName("SpEdtDelay");
    SpEdtDelay->setRange(1, 5000);
    SpEdtDelay->setValue(10);
    form->addRow(elementframe::Caption(this, "Hold time(0.5s)"), SpEdtDelay);
    cmb_wmode = elementframe::KeyedCombo(this, "cmb_wmode", {"Today", "Three Days", "Five Days"});
    form->addRow(cmb_wmode);
    // Rows must stay in WeatherItem order, because the click handler casts the row number to that
    // enum and ShowView indexes the boxes by it.
    const char* itemNames[8][2] = {{"chk_city", N_("City")},           {"chk_weather", N_("Weather")},
                                   {"Chk_wicon", N_("Weather icons")}, {"chk_temperature", N_("Temperature")},
                                   {"chk_humidity", N_("Humidity")},   {"chk_wind", N_("Wind")},
                                   {"chk_pressure", N_("Pressure")},   {"chk_quality", N_("Air Quality")}};
    auto* grid = new QHBoxLayout;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i] = elementframe::Keyed(new QCheckBox(this), itemNames[i][1]);
        items[i]->setObjectName(itemNames[i][0]);
        grid->addWidget(items[i]);
    }
    form->addRow(grid);
    btn_env = elementframe::Keyed(new QPushButton(this), "Advanced");
    btn_env->setObjectName("btn_env");
    btn_env->setToolTip(T("Advanced Settings"));
    btn_index = elementframe::Keyed(new QPushButton(this), "Weather Index");
    btn_index->setObjectName("btn_index");
    btn_index->setToolTip(T("Weather Index"));
    auto* menus = new QHBoxLayout;
    menus->addWidget(btn_env);
    menus->addWidget(btn_index);
    menus->addStretch(1);
    form->addRow(menus);
    PopupMenu_env = new QMenu(this);
    PopupMenu_env->setObjectName("PopupMenu_env");
    for (const MenuItem& item : kAirItems) {
        QAction* action = elementframe::Keyed(PopupMenu_env->addAction(QString()), item.text);
        action->setCheckable(true);
        // The tag travels in the action's data, so handlers do not depend on menu positions.
        action->setData(item.tag);
        action->setVisible(!item.hidden);
    }
    PopupMenu_index = new QMenu(this);
    PopupMenu_index->setObjectName("PopupMenu_index");
    for (const MenuItem& item : kIndexItems) {
        QAction* action = elementframe::Keyed(PopupMenu_index->addAction(QString()), item.text);
        action->setCheckable(true);
        action->setData(item.tag);
        action->setVisible(!item.hidden);
    }
    // The background is looked up through a callback at each use, so the group follows a new
    // binding and gets null while no element is bound.
    bg_ = new elementframe::BackgroundGroupForm(
        frame_.Background(), *base_, kav::editors::framebase::TextureOpener::Weather,
        [this]() -> kav::model::ElementBackground* {
            return frame_.Element() ? &frame_.Element()->Background : nullptr;
        },
        [this] { frame_.backgroundpic(); }, false, this);
    bg_->chk_bksetup->setObjectName("chk_weatherbksetup");
    base_->Body()->addWidget(bg_);
    base_->Body()->addStretch(1);

    // currentIndexChanged also fires when code changes the selection, hence the showing_ test;
    // clearing a list reports -1, which is dropped too. ShowView runs after the edit because one
    // choice can refill other lists, as a new province does with districts and cities.
    auto onIndex = [this](QComboBox* combo, std::function<void(int)> handler) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, handler](int index) {
            if (showing_ || index < 0) return;
            handler(index);
            ShowView();
        });
    };
    onIndex(cob_AreaWeather_Country, [this](int i) { frame_.CountryChange(i); });
    onIndex(cob_AreaWeather_Province, [this](int i) { frame_.ProvinceChange(i); });
    onIndex(cob_AreaWeather_District, [this](int i) { frame_.DistrictChange(i); });
    onIndex(cob_AreaWeather_City, [this](int i) { frame_.CityChange(i); });
    onIndex(cob_ShowStyle, [this](int i) { frame_.ShowStyleChange(i); });
    onIndex(cbbIconSize, [this](int i) { frame_.IconSizeChange(i); });
    onIndex(cbDirection, [this](int i) { frame_.DirectionChange(i); });
    onIndex(cbspeed_normal, [this](int i) { frame_.SpeedChange(i); });
    onIndex(cbSpeed, [this](int i) { frame_.SpeedChange(i); });
    onIndex(cmb_wmode, [this](int i) { frame_.DayModeChange(i); });
    connect(SpEdtDelay, &QSpinBox::valueChanged, this, [this](int v) {
        if (!showing_) frame_.HoldChange(v);
    });
    // activated fires only for a choice by the user, so no showing_ test is needed. benter is
    // opened just for this call, since FontNameChange ignores anything outside it.
    connect(cbFont, &QComboBox::activated, this, [this](int) {
        frame_.benter = true;
        frame_.FontNameChange(cbFont->currentText().toStdString());
        frame_.benter = false;
    });
    connect(cbFontSize, &QSpinBox::editingFinished, this, [this] {
        frame_.benter = true;
        // The box is set to the returned size, which may differ from the typed one.
        cbFontSize->setValue(frame_.FontSizeChange(cbFontSize->value()));
        frame_.benter = false;
    });
    // A click on one button sends the state of all three, since FontStyleChange overwrites bold,
    // italic and underline together.
    for (QToolButton* button : styleButtons)
        connect(button, &QToolButton::clicked, this, [this] {
            frame_.FontStyleChange(styleButtons[0]->isChecked(), styleButtons[1]->isChecked(),
                                   styleButtons[2]->isChecked());
        });
    for (size_t i = 0; i < 3; ++i)
        connect(alignButtons[i], &QToolButton::clicked, this, [this, i] {
            frame_.AlignChange(static_cast<int>(i));
            ShowView();
        });
    connect(sbtntextColor, &QPushButton::clicked, this, [this] {
        auto* w = frame_.Element();
        if (!w) return;
        // The guard is opened before the picker and closed again afterwards, because a picker that
        // yields no colour never reaches TextColourChange to close it.
        frame_.Colorenter = true;
        if (const auto bgr = elementframe::PickColour(this, w->FMFont.color)) frame_.TextColourChange(*bgr);
        frame_.Colorenter = false;
        ShowView();
    });
    // clicked, unlike toggled, is not emitted by setChecked, so the refresh in ShowView cannot
    // call ItemCheck again.
    for (size_t i = 0; i < items.size(); ++i)
        connect(items[i], &QCheckBox::clicked, this, [this, i](bool on) {
            frame_.ItemCheck(static_cast<WeatherItem>(i), on);
            ShowView();
        });
    // The marks are read from the element each time the menu opens, so edits made elsewhere, such
    // as ticking "Air Quality", show up.
    connect(PopupMenu_env, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : PopupMenu_env->actions())
            a->setChecked(frame_.AirDetailShown(static_cast<AirDetail>(a->data().toInt())));
    });
    connect(PopupMenu_env, &QMenu::triggered, this, [this](QAction* a) {
        frame_.AirDetailToggle(static_cast<AirDetail>(a->data().toInt()));
        // Switching off the last detail also unticks "Air Quality" and disables the button, so the
        // form has to be refreshed.
        ShowView();
    });
    connect(PopupMenu_index, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : PopupMenu_index->actions())
            a->setChecked(frame_.IndexShown(static_cast<WeatherIndex>(a->data().toInt())));
    });
    // No refresh follows: the index flags appear only as menu marks, which are read again at the
    // next opening.
    connect(PopupMenu_index, &QMenu::triggered, this,
            [this](QAction* a) { frame_.IndexToggle(static_cast<WeatherIndex>(a->data().toInt())); });
    // popup returns at once instead of waiting for a choice. The point is the button's lower left
    // corner in screen coordinates.
    connect(btn_env, &QPushButton::clicked, this,
            [this] { PopupMenu_env->popup(btn_env->mapToGlobal(QPoint(0, btn_env->height()))); });
    connect(btn_index, &QPushButton::clicked, this,
            [this] { PopupMenu_index->popup(btn_index->mapToGlobal(QPoint(0, btn_index->height()))); });
    // No element is bound yet, so this first call leaves the form disabled.
    ShowView();
}

// Clearing and filling fires index signals, so the caller must have set showing_. A selection of
// -1 leaves the box without a current entry.
void TframWeather::FillList(QComboBox* combo, const std::vector<std::string>& names, int selected) {
    combo->clear();
    for (const std::string& name : names)
        combo->addItem(Q(name));
    combo->setCurrentIndex(selected);
}

void TframWeather::addcontent(kav::model::TElementContainer* area, std::string parentPlay, int32_t childIndex,
                              int32_t index) {
    // Handed to the base form before either binding, because frame_.addcontent clears its own flag
    // at the end.
    base_->frame().bimage_change = frame_.bimage_change;
    base_->addcontent(area, std::string(kav::model::kWeatherAreaType), std::move(parentPlay), childIndex,
                      index);
    frame_.addcontent(area);
    // The transition names exist only after the first frame_.addcontent, so the box is filled here
    // and not in the constructor.
    if (!listsShown_) {
        FillDirections();
        listsShown_ = true;
    }
    ShowView();
}

// Ends with showing_ off, so it must not be called from within the guarded part of ShowView.
void TframWeather::FillDirections() {
    showing_ = true;
    FillList(cbDirection, frame_.View().stunts, frame_.View().direction);
    kav::editors::celltable::AdjustComboDrop(cbDirection);
    showing_ = false;
}

// frame_ has to renew its lists before the widgets copy them: FillDirections takes the new
// transition names and ShowView the new country names.
void TframWeather::translate(int32_t n) {
    base_->translate(n);
    elementframe::RetranslateKeys(this);
    frame_.Retranslate();
    if (listsShown_) FillDirections();
    ShowView();
}

void TframWeather::ShowView() {
    const kav::model::TMWeather* w = frame_.Element();
    // Without an element the form is only disabled; the return below leaves the old contents in
    // the widgets.
    setEnabled(w != nullptr);
    bg_->ShowView();
    if (!w) return;
    const WeatherFrameView& v = frame_.View();
    // From here to the end, changes made to the lists and the hold box are not taken for user
    // input.
    showing_ = true;
    FillList(cob_AreaWeather_Country, v.countries, v.country);
    FillList(cob_AreaWeather_Province, v.provinces, v.province);
    FillList(cob_AreaWeather_District, v.districts, v.district);
    FillList(cob_AreaWeather_City, v.cities, v.city);
    items[static_cast<size_t>(WeatherItem::AirQuality)]->setVisible(v.chinaControls);
    btn_env->setVisible(v.chinaControls);
    btn_index->setVisible(v.chinaControls);
    btn_env->setEnabled(v.advancedEnabled);
    cob_ShowStyle->setCurrentIndex(w->FShowMultLine);
    cbbIconSize->setCurrentIndex(w->FShowIconId);
    elementframe::SelectFont(cbFont, w->FMFont.name);
    cbFontSize->setValue(w->FMFont.size);
    styleButtons[0]->setChecked(w->FMFont.bold);
    styleButtons[1]->setChecked(w->FMFont.italic);
    styleButtons[2]->setChecked(w->FMFont.underline);
    PaintBgr(sbtntextColor, w->FMFont.color);
    for (size_t i = 0; i < 3; ++i)
        alignButtons[i]->setChecked(static_cast<int>(i) == w->FShowalign);
    // The entries of the box follow the DayMode values 0 to 2, so the mode serves as the index.
    if (v.dayMode != DayMode::Unmatched) cmb_wmode->setCurrentIndex(static_cast<int>(v.dayMode));
    // Same order as WeatherItem and the items array, since the loop below pairs them by position.
    const bool flags[8] = {w->FShow_today_City,        w->FShow_today_Weather,    w->FShow_today_Weathericons,
                           w->FShow_today_Temperature, w->FShow_today_Humidity,   w->FShow_today_Wind,
                           w->FShow_today_Pressure,    w->FShow_today_Environment};
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setChecked(flags[i]);
    cbDirection->setCurrentIndex(v.direction);
    SpEdtDelay->setEnabled(!v.continuous);
    SpEdtDelay->setValue(w->Interval());
    cbspeed_normal->setVisible(!v.continuous);
    cbSpeed->setVisible(v.continuous);
    QComboBox* speed = v.continuous ? cbSpeed : cbspeed_normal;
    // A speed of 12 kept from an ordinary transition does not fit the eight-entry list, so its
    // last entry, index 7, is selected. The element keeps 12, because showing_ stops the handler
    // from storing the clamped value.
    speed->setCurrentIndex(std::clamp(w->Speed(), 0, speed->count() - 1));
    showing_ = false;
}

}  // namespace kav::editors::weatherframe
