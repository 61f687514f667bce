/*
 * Builds the monitor's widgets and moves values between them and the presenter, which holds the
 * logic. ShowSettings and ShowStatus draw the presenter's two views, and ReadSettings takes the
 * widgets back; handlers that redraw the settings read the widgets first, or unsaved edits would
 * be lost. Requests are queued with the handle of window_, where their reports arrive as
 * WM_SEND_STATUS for OnStatus. Timer1 runs from construction, and the first show loads the
 * settings and polls at once. The slot holds its monitor by QPointer, because a host parent may
 * delete the widget first.
 */
#include "config/windows/mfcmonitor/mfc_monitor_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "common/formgroup/form_group.h"
#include "config/link/guard/link_messages.h"
#include "config/widgets/spinedit/spin_edit_ex.h"
#include "config/widgets/teardown/form_teardown.h"
#include "config/windows/mfcmonitor/brightness_class_form.h"
#include "config/windows/mfcmonitor/mfc_relay_form.h"
#include "config/windows/statuscolour/status_bar_colour.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Read-only rather than disabled: the text can still be selected and copied.
QLineEdit* ReadOnlyBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

// A reading may be a status word ("Offline") wider than the numbers a box is laid out for, the
// temperature boxes sharing their column with the narrow switch-point spin boxes: the box keeps room
// for its whole text.
void ShowReading(QLineEdit* box, const std::string& text) {
    box->setText(Q(text));
    const QFontMetrics metrics = box->fontMetrics();
    // The frame and margins: what the size hint adds to the room of its 17 characters.
    const int frame = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    // The minimum is set anew for each text, so a short number after "Offline" gives the room
    // back. With x 7 pixels wide and a hint of 131, the frame is 131 - 119 = 12, and a text 40
    // wide asks for 52.
    box->setMinimumWidth(metrics.horizontalAdvance(box->text()) + frame);
}

}  // namespace

// access_ copies the function before presenter_ takes the parameter by move. This rests on the
// order in which the class declares the two members, so keep access_ ahead of presenter_.
Tfm_Mfc_Monitor::Tfm_Mfc_Monitor(TLibraryAccess access, int languageId, QWidget* parent)
    : QWidget(parent), m_nLanguageID(languageId), access_(access), presenter_(std::move(access)) {
    setObjectName("Tfm_Mfc_Monitor");
    QGroupBox* temp = BuildTemperatureGroup();
    QGroupBox* hum = BuildHumidityGroup();
    QGroupBox* smoke = BuildSmokeGroup();
    QGroupBox* relays = BuildRelayGroup();
    QGroupBox* bright = BuildBrightnessGroup();

    btn_MfcConfig = new QPushButton(Tr("Setup"), this);
    btn_Refresh = new QPushButton(Tr("Refresh"), this);
    btn_DefaultParas = new QPushButton(Tr("Restore default parameters"), this);
    btn_BrightnessClass = new QPushButton(Tr("Brightness class configuration"), this);
    btn_RelayControl = new QPushButton(Tr("Relay control"), this);
    // A hidden widget takes no room in a layout, so this button and the RAM0 one leave no gap in
    // the row. Connect wires both all the same.
    btn_RelayControl->hide();
    btn_ReadRam0 = new QPushButton("RAM0", this);
    btn_ReadRam0->hide();
    statbr_Status = new QStatusBar(this);

    auto* left = new QVBoxLayout;
    left->addWidget(temp);
    left->addWidget(hum);
    left->addWidget(smoke);
    auto* right = new QVBoxLayout;
    right->addWidget(relays);
    right->addWidget(bright);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {btn_MfcConfig, btn_Refresh, btn_DefaultParas, btn_BrightnessClass, btn_RelayControl, btn_ReadRam0})
        buttons->addWidget(b);
    // The host gives the monitor a window of its own size (the player's is 516 x 462); when that is
    // smaller than the groups need, they scroll instead of being squeezed over each other.
    scrl_Content = new QScrollArea(this);
    auto* content = new QWidget(scrl_Content);
    // Layouts installed on content make it the parent of the groups and buttons added through
    // them, so these scroll together while the status bar stays in place below.
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(columns);
    contentLayout->addLayout(buttons);
    contentLayout->addStretch();
    scrl_Content->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's size, but not below its own minimum size; from there on
    // the scroll bars appear.
    scrl_Content->setWidgetResizable(true);
    scrl_Content->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrl_Content);
    layout->addWidget(statbr_Status);

    // Comes last because it connects the widgets made above and starts the timer.
    Connect();
}

QGroupBox* Tfm_Mfc_Monitor::BuildTemperatureGroup() {
    auto* temp = new QGroupBox(Tr("Temperature"), this);
    formgroup::FormGroup rows = formgroup::FormGroup::Grid(temp);
    cbb_Temp_Type = new QComboBox(temp);
    cbb_Temp_Type->addItems({Tr("Temperature sensor"), Tr("Temp and hum sensor(Line 3)")});
    edt_Temp_Inner_Value = ReadOnlyBox(temp);
    edt_Temp_Outdoor_Value = ReadOnlyBox(temp);
    // Kept out of the layout: ShowStatus places it by hand around the inner temperature box. Both
    // have the same parent, so their geometries share one coordinate system.
    img_Temp_Inner_Value = new QFrame(temp);
    img_Temp_Inner_Value->setStyleSheet("background: red");
    img_Temp_Inner_Value->hide();
    rzspnedt_FanSW = new cfgui::TRzSpinEditEx(temp);
    rzspnedt_AirConSW = new cfgui::TRzSpinEditEx(temp);
    // Blank until ShowSettings writes the chosen unit into all of them. The switch points' ranges
    // come from there too, as they depend on the unit.
    for (auto& label : unitLabels)
        label = new QLabel(temp);
    // C2 B0 is the degree sign in UTF-8. The literal is split because a C right after the escape
    // would be read as one more hex digit of it.
    radbtn_Celsius = new QRadioButton(Q("\xC2\xB0"
                                        "C"),
                                      temp);
    radbtn_Fahrenheit = new QRadioButton(Q("\xC2\xB0"
                                           "F"),
                                         temp);
    rows.Cells({{cbb_Temp_Type, 3}});
    rows.Cells({"Inside(Humi&Temp1)", edt_Temp_Inner_Value, unitLabels[0]});
    rows.Cells({"Outside(Humi&Temp2)", edt_Temp_Outdoor_Value, unitLabels[1]});
    rows.Cells({"FanSW ON", rzspnedt_FanSW, unitLabels[2]});
    rows.Cells({"AirConSW ON", rzspnedt_AirConSW, unitLabels[3]});
    // Radio buttons with the same parent exclude each other, so this pair needs no button group.
    rows.Cells({radbtn_Celsius, radbtn_Fahrenheit});
    return temp;
}

QGroupBox* Tfm_Mfc_Monitor::BuildHumidityGroup() {
    auto* hum = new QGroupBox(Tr("Humidity"), this);
    formgroup::FormGroup rows = formgroup::FormGroup::Form(hum);
    cbb_Hum_Type = rows.Across(new QComboBox(hum));
    cbb_Hum_Type->addItem(Tr("Temp and hum sensor(Line 3)"));
    // "&" in these captions is text, not a shortcut mark.
    auto caption = [hum](const char* key) { return new QLabel(Tr(key).replace('&', "&&"), hum); };
    edt_Hum_Inner_Value = ReadOnlyBox(hum);
    edt_Hum_Outside_Value = ReadOnlyBox(hum);
    for (auto [key, box] : {std::pair{"Inside(Humi&Temp1)", edt_Hum_Inner_Value},
                            std::pair{"Outside(Humi&Temp2)", edt_Hum_Outside_Value}}) {
        QLabel* label = caption(key);
        // A label with a buddy reads a single "&" as a shortcut mark, which is why caption doubles
        // it: "Humi&Temp1" is stored as "Humi&&Temp1" and shows with one "&".
        label->setBuddy(box);
        rows.Row(label, box);
    }
    return hum;
}

QGroupBox* Tfm_Mfc_Monitor::BuildSmokeGroup() {
    auto* smoke = new QGroupBox(Tr("Smoke"), this);
    formgroup::FormGroup rows = formgroup::FormGroup::Form(smoke);
    edt_Smoke_Status = rows.Across(ReadOnlyBox(smoke));
    edt_Smoke_AlarmStatus = rows.Row("Alarm status", ReadOnlyBox(smoke));
    chk_Smoke_AlarmPower = rows.Across(new QCheckBox(Tr("Alarm Power off"), smoke));
    return smoke;
}

QGroupBox* Tfm_Mfc_Monitor::BuildRelayGroup() {
    auto* relays = new QGroupBox(Tr("Relay status"), this);
    formgroup::FormGroup rows = formgroup::FormGroup::Grid(relays);
    const char* relayNames[8] = {"J1: PowerSW1", "J2: PowerSW2", "J3: PowerSW3",  "J4: PowerSW4",
                                 "J5: FanSW1",   "J6: FanSW2",   "J7: AirConSW1", "J8: AirConSW2"};
    // The position in a pair has a meaning: entry 0 is the fan or air conditioner use, entry 1 the
    // power switch. The presenter stores index 1 as MfcIO_Power, so the two must not be swapped.
    const char* useNames[4][2] = {
        {"FanSW1", "PowerSW5"}, {"FanSW2", "PowerSW6"}, {"AirConSW1", "PowerSW7"}, {"AirConSW2", "PowerSW8"}};
    for (int n = 0; n < 8; ++n) {
        auto* box = new QCheckBox(Tr(relayNames[n]), relays);
        box->setObjectName(QString("chk_IO%1").arg(n + 1));
        chk_IO[static_cast<std::size_t>(n)] = box;
        auto* state = ReadOnlyBox(relays);
        state->setEnabled(false);
        edt_IO_Status[static_cast<std::size_t>(n)] = state;
        // setChecked does not emit clicked, so this covers the user's clicks only; ShowSettings
        // enables the state boxes itself.
        connect(box, &QCheckBox::clicked, this, [state](bool on) { state->setEnabled(on); });
    }
    for (int i = 0; i < 4; ++i) {
        auto* list = new QComboBox(relays);
        // Names count outputs from 1 and arrays from 0: i = 0 is cbb_IO5, the use of output 5,
        // whose switch is chk_IO[4].
        list->setObjectName(QString("cbb_IO%1").arg(i + 5));
        list->addItems({Tr(useNames[i][0]), Tr(useNames[i][1])});
        list->setEnabled(false);
        cbb_IO[static_cast<std::size_t>(i)] = list;
    }
    // Relay n: its switch and state, and for the last four the use of the relay.
    for (std::size_t n = 0; n < chk_IO.size(); ++n)
        rows.Cells({chk_IO[n], edt_IO_Status[n], n < 4 ? formgroup::Cell() : formgroup::Cell(cbb_IO[n - 4])});
    rzspnedt_IO_DelayTime = new cfgui::TRzSpinEditEx(relays);
    // The presenter clamps the stored delay to the same 1 to 5, so the two limits must change
    // together.
    rzspnedt_IO_DelayTime->setRange(1, 5);
    rzspnedt_IO_DelayTime->setValue(1);
    chk_NoSignal_Power = new QCheckBox(Tr("No PC signal power off"), relays);
    chk_CustomIO = new QCheckBox(Tr("Custom relay"), relays);
    rows.Cells({"Power on delay", rzspnedt_IO_DelayTime});
    rows.Cells({chk_NoSignal_Power, chk_CustomIO});
    return relays;
}

QGroupBox* Tfm_Mfc_Monitor::BuildBrightnessGroup() {
    auto* bright = new QGroupBox(Tr("Brightness sensor"), this);
    formgroup::FormGroup rows = formgroup::FormGroup::Form(bright);
    edt_Bright_Status = rows.Row("Sensor status", ReadOnlyBox(bright));
    edt_Bright_Level = rows.Row("Brightness level", ReadOnlyBox(bright));
    edt_BrightValue = rows.Row("Brightness value", ReadOnlyBox(bright));
    chk_Bright_Auto = rows.Across(new QCheckBox(Tr("Auto Brightness"), bright));
    return bright;
}

// The handlers hang on clicked and editingFinished, which setChecked and setValue do not emit, so
// values written by ShowSettings do not come back as user edits.
void Tfm_Mfc_Monitor::Connect() {
    Timer1 = new QTimer(this);
    Timer1->setInterval(kMfcPollIntervalMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btn_Refresh, &QPushButton::clicked, this, [this] { presenter_.Poll(window_.handle()); });
    connect(btn_MfcConfig, &QPushButton::clicked, this, [this] {
        // Setup builds the record from the presenter's view and not from the widgets, so the view
        // has to be brought up to date first.
        ReadSettings();
        presenter_.Setup(window_.handle());
    });
    connect(btn_DefaultParas, &QPushButton::clicked, this,
            [this] { presenter_.RestoreDefaults(window_.handle()); });
    connect(btn_ReadRam0, &QPushButton::clicked, this, [this] { presenter_.ReadRam0(window_.handle()); });
    connect(btn_BrightnessClass, &QPushButton::clicked, this, [this] {
        // The dialog edits a copy between two short accesses, so the library's lock is free while
        // it is open. When it returns false, the record stays untouched.
        cfg::tag_MfcConfig settings;
        if (!access_([&](api::LibraryState& s) { settings = s.mfcConfig; })) return;
        if (!ShowBrightnessClassDialog(settings, this)) return;
        access_([&](api::LibraryState& s) { s.mfcConfig = settings; });
    });
    connect(btn_RelayControl, &QPushButton::clicked, this, [this] {
        Tfm_Mfc_Relay relay(access_, this);
        relay.exec();
    });
    connect(chk_CustomIO, &QCheckBox::clicked, this, [this](bool on) {
        ReadSettings();
        presenter_.CustomIOClick(on);
        ShowSettings();
    });
    connect(radbtn_Celsius, &QRadioButton::clicked, this, [this] {
        // The spin boxes still hold numbers in the old unit here. That does no harm, as UnitClick
        // replaces both from the kept Celsius values: a switch point of 30 shows as 86 once
        // Fahrenheit is chosen.
        ReadSettings();
        presenter_.UnitClick(1);
        ShowSettings();
        // UnitClick also rewrites the two temperature readings, so the status has to be drawn as
        // well.
        ShowStatus();
    });
    connect(radbtn_Fahrenheit, &QRadioButton::clicked, this, [this] {
        ReadSettings();
        presenter_.UnitClick(2);
        ShowSettings();
        ShowStatus();
    });
    // editingFinished comes with Enter and with the loss of focus. The presenter limits the value
    // and keeps it in Celsius, and the box then shows the number it returned.
    connect(rzspnedt_FanSW, &QSpinBox::editingFinished, this,
            [this] { rzspnedt_FanSW->setValue(presenter_.FanSWExit(rzspnedt_FanSW->value())); });
    connect(rzspnedt_AirConSW, &QSpinBox::editingFinished, this,
            [this] { rzspnedt_AirConSW->setValue(presenter_.AirConSWExit(rzspnedt_AirConSW->value())); });
    // The message carries only the report's id in its LParam; the report itself waits in the link
    // guard until it is taken there.
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        OnStatus(id);
        return win::LResult{0};
    });
    Timer1->start();
}

Tfm_Mfc_Monitor::~Tfm_Mfc_Monitor() {
    // The QWidget base deletes the children only after presenter_ and window_ are destroyed. A
    // signal sent by a child at that point would reach handlers that use those members, so this
    // has to run here.
    cfgui::DetachChildSignals(*this);
}

// Open installs this on the host widget, so the monitor takes on each new size of it. The event is
// not consumed and still reaches the host.
bool Tfm_Mfc_Monitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    return QWidget::eventFilter(watched, event);
}

void Tfm_Mfc_Monitor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget gets a show event again after being hidden or minimised. Loading the settings then
    // would overwrite edits that have not been sent yet.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// ShowMfcConfig fills the view that ShowSettings draws, so it has to come first.
void Tfm_Mfc_Monitor::FormShow() {
    presenter_.ShowMfcConfig();
    ShowSettings();
    Timer1Timer();
}

void Tfm_Mfc_Monitor::Timer1Timer() {
    // Stopping and starting begins a new interval, so a full kMfcPollIntervalMs follows this poll
    // even when FormShow calls it between two ticks.
    Timer1->stop();
    presenter_.Poll(window_.handle());
    Timer1->start();
}

void Tfm_Mfc_Monitor::ShowSettings() {
    const TMfcSettingsView& v = presenter_.settings();
    const QSignalBlocker a(radbtn_Celsius), b(radbtn_Fahrenheit), c(chk_CustomIO);
    cbb_Temp_Type->setCurrentIndex(v.tempTypeIndex);
    // The range has to be set before the value, since a spin box clamps to the range in force.
    // With the Celsius maximum of 100 still set, a switch point of 140 Fahrenheit would be cut to
    // 100.
    rzspnedt_FanSW->setRange(v.switchMin, v.switchMax);
    rzspnedt_AirConSW->setRange(v.switchMin, v.switchMax);
    rzspnedt_FanSW->setValue(v.fanSW);
    rzspnedt_AirConSW->setValue(v.airSW);
    radbtn_Celsius->setChecked(v.celsius);
    radbtn_Fahrenheit->setChecked(!v.celsius);
    for (QLabel* label : unitLabels)
        label->setText(Q(v.unitText));
    cbb_Hum_Type->setCurrentIndex(v.humTypeIndex);
    chk_Smoke_AlarmPower->setChecked(v.smokeAlarmPower);
    chk_Bright_Auto->setChecked(v.brightAuto);
    chk_NoSignal_Power->setChecked(v.noSignalPower);
    rzspnedt_IO_DelayTime->setValue(v.delayTime);
    for (std::size_t n = 0; n < 8; ++n) {
        chk_IO[n]->setChecked(v.io[n]);
        edt_IO_Status[n]->setEnabled(v.io[n]);
    }
    chk_CustomIO->setChecked(v.customIO);
    for (std::size_t i = 0; i < 4; ++i) {
        cbb_IO[i]->setCurrentIndex(v.ioUse[i]);
        // The use lists can be changed only while custom relays are on; otherwise they still show
        // the index from the view.
        cbb_IO[i]->setEnabled(v.customIO);
    }
}

// Fills the presenter's view only; the library's record is not touched here. The range and the
// unit text are not read back, as the presenter derives them from the unit.
void Tfm_Mfc_Monitor::ReadSettings() {
    TMfcSettingsView& v = presenter_.settings();
    v.tempTypeIndex = cbb_Temp_Type->currentIndex();
    v.celsius = radbtn_Celsius->isChecked();
    v.fanSW = rzspnedt_FanSW->value();
    v.airSW = rzspnedt_AirConSW->value();
    v.humTypeIndex = cbb_Hum_Type->currentIndex();
    v.smokeAlarmPower = chk_Smoke_AlarmPower->isChecked();
    v.brightAuto = chk_Bright_Auto->isChecked();
    v.noSignalPower = chk_NoSignal_Power->isChecked();
    v.delayTime = rzspnedt_IO_DelayTime->value();
    for (std::size_t n = 0; n < 8; ++n)
        v.io[n] = chk_IO[n]->isChecked();
    v.customIO = chk_CustomIO->isChecked();
    for (std::size_t i = 0; i < 4; ++i)
        v.ioUse[i] = cbb_IO[i]->currentIndex();
}

void Tfm_Mfc_Monitor::ShowStatus() {
    const TMfcStatusView& s = presenter_.status();
    // The type lists serve settings and status alike: the type in the status view replaces the
    // selection, and the next ReadSettings picks up that index.
    cbb_Temp_Type->setCurrentIndex(s.tempTypeIndex);
    ShowReading(edt_Temp_Inner_Value, s.tempInner);
    ShowReading(edt_Temp_Outdoor_Value, s.tempOutdoor);
    // Two pixels larger than the box on each side: a box at (10, 20) of 80 x 24 gets a frame at
    // (8, 18) of 84 x 28.
    img_Temp_Inner_Value->setGeometry(edt_Temp_Inner_Value->geometry().adjusted(-2, -2, 2, 2));
    img_Temp_Inner_Value->setVisible(s.redFrame);
    // The frame is filled with red, so it must lie under the box; only its rim then shows, and the
    // reading stays visible.
    if (s.redFrame) img_Temp_Inner_Value->stackUnder(edt_Temp_Inner_Value);
    cbb_Hum_Type->setCurrentIndex(s.humTypeIndex);
    ShowReading(edt_Hum_Inner_Value, s.humInner);
    ShowReading(edt_Hum_Outside_Value, s.humOutside);
    ShowReading(edt_Smoke_Status, s.smokeStatus);
    ShowReading(edt_Smoke_AlarmStatus, s.smokeAlarm);
    ShowReading(edt_Bright_Status, s.brightStatus);
    ShowReading(edt_Bright_Level, s.brightLevel);
    ShowReading(edt_BrightValue, s.brightValue);
    for (std::size_t n = 0; n < 8; ++n)
        ShowReading(edt_IO_Status[n], s.ioStatus[n]);
}

void Tfm_Mfc_Monitor::OnStatus(win::LParam id) {
    // Without a line there was no library or no such report, and the window keeps what it shows.
    // With one, the whole status is drawn again, even if the report brought no new readings.
    const auto line = presenter_.OnReport(id);
    if (!line) return;
    statbr_Status->showMessage(Q(line->text));
    ApplyStatusColor(statbr_Status, line->colour);
    ShowStatus();
}

TMfcMonitorSlot::~TMfcMonitorSlot() {
    // At the process's end the application (and with it every widget) may be gone already.
    if (QApplication::instance() != nullptr) Close();
}

void TMfcMonitorSlot::Open(uintptr_t parentWindow, uintptr_t parentForm, int languageId,
                           TLibraryAccess access) {
    // A second call is ignored even when it names another parent. Once the host has deleted the
    // old monitor, the pointer reads null and a new one can be made.
    if (monitor_) return;
    QWidget* parent = parentWindow != 0 ? QWidget::find(static_cast<WId>(parentWindow)) : nullptr;
    auto* monitor = new Tfm_Mfc_Monitor(std::move(access), languageId, parent);
    monitor->m_ParentFormHandle = parentForm;
    monitor_ = monitor;
    if (parent != nullptr) {
        monitor->setWindowFlags(Qt::Widget);
        monitor->setGeometry(0, 0, parent->width(), parent->height());
        // The host may lay its window out after this call: the monitor keeps filling it.
        parent->installEventFilter(monitor);
    } else {
        monitor->setWindowFlags(Qt::Window);
    }
    // Comes after the flags, because setWindowFlags hides a widget. It also triggers the show
    // event that loads the settings and sends the first poll.
    monitor->show();
}

void TMfcMonitorSlot::Close() {
    // Deleting null does nothing, so Close may be called twice or after the host has freed the
    // widget. Qt drops the event filter on the parent together with the monitor.
    delete monitor_.data();
    monitor_.clear();
}

}  // namespace kav::cfgwin
