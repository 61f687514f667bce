// The multi-function-card monitor: settings in Celsius and Fahrenheit, the readings shown, the poll
// against the simulator (and when it is skipped), the monitor slot of the exports, and the window
// once on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>

#include "config/model/mfc_settings/mfc_config_file.h"
#include "config/windows/mfcmonitor/mfc_monitor_form.h"
#include "config/windows/mfcmonitor/tests/mfc_library_rig.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// A library state of its own for the settings (no link).
struct StateOnly {
    // Access runs the callback directly on this state and reports success. The returned function
    // keeps a pointer to this object, so the object must outlive the presenter; the tests declare
    // it first.
    api::LibraryState state;
    TLibraryAccess Access() {
        return [this](const std::function<void(api::LibraryState&)>& f) {
            f(state);
            return true;
        };
    }
};

// The record keeps switch points in Celsius whatever unit is shown; only the view converts.
TEST(MfcMonitorPresenterTest, FahrenheitSwitchPointsRoundTrip) {
    StateOnly lib;
    lib.state.mfcConfig.TP_Unit = 2;
    lib.state.mfcConfig.TP_Inner_Fan_Value0 = 35;
    lib.state.mfcConfig.TP_Inner_Air_Value0 = 3;
    TMfcMonitorPresenter p(lib.Access());
    p.ShowMfcConfig();
    EXPECT_FALSE(p.settings().celsius);
    // 35 C is 35 * 9 / 5 + 32 = 95 F, and the range 20..100 C becomes 68..212 F.
    EXPECT_EQ(p.settings().fanSW, 95);
    EXPECT_EQ(p.settings().switchMin, 68);
    EXPECT_EQ(p.settings().switchMax, 212);
    // The degree sign in UTF-8. The literal is split because F is a hex digit and would otherwise
    // be read as part of the \xB0 escape.
    EXPECT_EQ(p.settings().unitText,
              "\xC2\xB0"
              "F");
    p.ReadMfcConfigFromForm();
    const cfg::tag_MfcConfig& c = lib.state.mfcConfig;
    // 95 F goes back to (95 - 32) * 5 / 9 = 35 C, and the second value lies 3 degrees below it, at
    // 32.
    EXPECT_EQ(c.TP_Inner_Fan_Value0, 35);
    EXPECT_EQ(c.TP_Inner_Fan_Value1, 32);
    // 3 C lies below the range's lower end of 20 C, yet the record must keep it through showing
    // and reading back.
    EXPECT_EQ(c.TP_Inner_Air_Value0, 3);
    EXPECT_EQ(c.TP_Inner_Air_Value1, 0) << "a switch-on point of 3 or less";

    // The unit click itself changes the record and converts the view; no separate read of the form
    // is needed.
    p.UnitClick(1);
    EXPECT_EQ(lib.state.mfcConfig.TP_Unit, 1);
    EXPECT_EQ(p.settings().fanSW, 35);
    EXPECT_EQ(p.settings().switchMax, 100);
    EXPECT_EQ(p.FanSWExit(150), 100) << "clamped to the range";
    EXPECT_EQ(p.CurFanSW_C(), 100);
    p.UnitClick(2);
    // 100 lies within 68..212 and is shown unchanged, while (100 - 32) * 5 / 9 = 37.8 is kept as
    // 38 C.
    EXPECT_EQ(p.FanSWExit(100), 100);
    EXPECT_EQ(p.CurFanSW_C(), 38) << "100 F in Celsius, rounded half up";
}

// The four use choices belong to outputs 5 to 8, so output 6 appears at index 1. The eight output
// boxes count from output 1, so output 2 is also at index 1.
TEST(MfcMonitorPresenterTest, RelayUseAndCustomBox) {
    StateOnly lib;
    lib.state.mfcConfig.Mfc_IO_Custom = true;
    lib.state.mfcConfig.Mfc_IO6_Status = cfg::MfcIO_Power;
    lib.state.mfcConfig.Mfc_IO2_Enabled = true;
    TMfcMonitorPresenter p(lib.Access());
    p.ShowMfcConfig();
    EXPECT_EQ(p.settings().ioUse, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_TRUE(p.settings().io[1]);
    p.settings().ioUse[3] = 1;
    p.ReadMfcConfigFromForm();
    // Choice 0 depends on the output: it is stored as fan for output 5 but as air conditioner for
    // output 7. Choice 1 is stored as power, as output 8 shows.
    EXPECT_EQ(lib.state.mfcConfig.Mfc_IO5_Status, cfg::MfcIO_Fan);
    EXPECT_EQ(lib.state.mfcConfig.Mfc_IO7_Status, cfg::MfcIO_AirConditioner);
    EXPECT_EQ(lib.state.mfcConfig.Mfc_IO8_Status, cfg::MfcIO_Power);
    // Clearing the custom box puts all four choices back to 0, including those of outputs 6 and 8,
    // which were 1.
    p.CustomIOClick(false);
    EXPECT_EQ(p.settings().ioUse, (std::array<int, 4>{}));
}

TEST(MfcMonitorPresenterTest, ReadingsAndStates) {
    StateOnly lib;
    TMfcMonitorPresenter p(lib.Access());
    cfg::tag_MfcConfig config;
    config.TP_Unit = 1;
    config.TP_Inner_Fan_Value0 = 35;
    link::TMfcSensorData data;
    data.InnerTempOnline = true;
    data.InnerTemp = 35.0;
    // 0x81 has bits 0 and 7 set, so outputs 1 and 8 read "Opened" and the six between them
    // "Closed".
    data.RelayState = 0x81;
    data.SmokeOnline = true;
    data.SmokeNormal = false;
    p.ShowReadings(data, config);
    EXPECT_EQ(p.status().tempInner, "35.0");
    EXPECT_FALSE(p.status().redFrame) << "35.0 is not above 35";
    EXPECT_EQ(p.status().tempOutdoor, "Offline");
    EXPECT_EQ(p.status().smokeAlarm, "Alarm");
    EXPECT_EQ(p.status().brightLevel, "Invalid");
    EXPECT_EQ(p.status().ioStatus, (std::array<std::string, 8>{"Opened", "Closed", "Closed", "Closed",
                                                               "Closed", "Closed", "Closed", "Opened"}));
    // The order is inner temperature, inner humidity, outer temperature, outer humidity; only the
    // first was marked online.
    EXPECT_EQ(p.SensorStates(), (std::array<uint8_t, 4>{1, 3, 3, 3}));
    // Just above the switch point of 35, so the red frame appears. In Fahrenheit the reading is
    // 35.1 * 9 / 5 + 32 = 95.18, shown with one decimal as 95.2.
    data.InnerTemp = 35.1;
    config.TP_Unit = 2;
    p.ShowReadings(data, config);
    EXPECT_TRUE(p.status().redFrame);
    EXPECT_EQ(p.status().tempInner, "95.2");
    // A failed poll turns the three offline sensors from 3 to 2, but leaves the sensor that had
    // answered, and its text, as they were.
    p.ShowPollFailed(config);
    EXPECT_EQ(p.SensorStates(), (std::array<uint8_t, 4>{1, 2, 2, 2})) << "the valid reading keeps state 1";
    EXPECT_EQ(p.status().tempInner, "95.2");
}

TEST(MfcMonitorPollTest, PollReadsTheCardsAndFeedsTheSensorExports) {
    testing::MfcLibraryRig rig(1);
    TMfcMonitorPresenter p(rig.Access());
    int reports = 0;
    // Only reports for which the presenter returns a status line are counted.
    rig.onReport = [&](win::LParam id) {
        if (p.OnReport(id)) ++reports;
    };
    // The flag is changed through the library's access, as the presenter reads the same state. It
    // is cleared again so that the next poll can go out.
    rig.rig.With([](api::LibraryState& s) { s.exportBusy = true; });
    EXPECT_FALSE(p.Poll(rig.window.handle())) << "an export runs";
    rig.rig.With([](api::LibraryState& s) { s.exportBusy = false; });
    // Taken before the poll, so that a request finished very quickly still counts as new.
    const auto before = rig.Finished();
    ASSERT_TRUE(p.Poll(rig.window.handle()));
    ASSERT_TRUE(rig.WaitFinished(before));
    // The states begin at 0 and change when readings are shown, so a nonzero state means the
    // report has been handled.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return p.SensorStates()[0] != 0; }));
    EXPECT_GT(reports, 0);
    EXPECT_EQ(p.status().ioStatus[0].empty(), false);
    // The card answered, so each sensor is either read or offline; 2 would mean a failed poll.
    for (uint8_t state : p.SensorStates())
        EXPECT_TRUE(state == 1 || state == 3) << int(state);
    // The presenter's states must also arrive where the exports read them. There, index 0 is the
    // inner sensor and index 1 the outer one, for temperature and humidity separately.
    rig.rig.With([&](api::LibraryState& s) {
        EXPECT_EQ(s.sensors.temperature[0].state, p.SensorStates()[InnerTemp]);
        EXPECT_EQ(s.sensors.humidity[1].state, p.SensorStates()[OuterHum]);
    });
}

// With no card to answer and no earlier valid reading to keep, all four states become 2.
TEST(MfcMonitorPollTest, NoCardSetsTheStatesToTwo) {
    testing::MfcLibraryRig rig(0);
    TMfcMonitorPresenter p(rig.Access());
    rig.onReport = [&](win::LParam id) { p.OnReport(id); };
    const auto before = rig.Finished();
    ASSERT_TRUE(p.Poll(rig.window.handle()));
    ASSERT_TRUE(rig.WaitFinished(before));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return p.SensorStates()[0] != 0; }));
    EXPECT_EQ(p.SensorStates(), (std::array<uint8_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(p.status().tempInner, "Offline");
    char celsius[16], fahrenheit[16];
    int32_t cl = 0, fl = 0;
    // The export returns the inner sensor's state, here the 2 left by the failed poll.
    EXPECT_EQ(rig.rig.library.ShowTemperature(0, celsius, 16, &cl, fahrenheit, 16, &fl), 2);
}

// Setup takes the values from the view, so they are set there and not in the record.
TEST(MfcMonitorPresenterTest, SetupWritesTheSettingsFileAndTheCards) {
    testing::MfcLibraryRig rig(1);
    TMfcMonitorPresenter p(rig.Access());
    p.ShowMfcConfig();
    p.settings().celsius = true;
    p.settings().fanSW = 40;
    p.settings().brightAuto = true;
    const auto before = rig.Finished();
    ASSERT_TRUE(p.Setup(rig.window.handle()));
    ASSERT_TRUE(rig.WaitFinished(before));
    // Read from the file into a fresh record, so the values checked must have been written to
    // disk; 37 is 40 less the 3 degrees between the two switch points.
    cfg::tag_MfcConfig stored;
    cfg::ReadMfcConfig(rig.rig.home() / "Config" / "SysSetup.ini", stored);
    EXPECT_EQ(stored.TP_Inner_Fan_Value0, 40);
    EXPECT_EQ(stored.TP_Inner_Fan_Value1, 37);
    EXPECT_TRUE(stored.BRI_Auto);
    // The file alone would not prove that anything was sent, so the simulator's log of requests is
    // searched too.
    bool written = false;
    for (const auto& r : rig.rig.controller.Requests())
        if (r.controllerClass == 3) written = true;
    EXPECT_TRUE(written) << "the configuration reached the card";
}

TEST(MfcMonitorFormTest, SlotEmbedsTheMonitorAndPolls) {
    testing::MfcLibraryRig rig(1);
    QWidget host;
    host.resize(800, 600);
    host.show();
    TMfcMonitorSlot slot;
    // Counted before the slot opens, because opening already queues the first poll.
    const auto before = rig.Finished();
    slot.Open(static_cast<uintptr_t>(host.winId()), 7, 1, rig.Access());
    Tfm_Mfc_Monitor* monitor = slot.Monitor();
    ASSERT_NE(monitor, nullptr);
    // Opening a slot that already holds a monitor must keep the same one.
    slot.Open(static_cast<uintptr_t>(host.winId()), 7, 1, rig.Access());
    EXPECT_EQ(slot.Monitor(), monitor) << "one monitor";
    EXPECT_EQ(monitor->parentWidget(), &host);
    EXPECT_EQ(monitor->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(monitor->m_ParentFormHandle, 7u);
    host.resize(640, 480);
    EXPECT_EQ(monitor->geometry(), QRect(0, 0, 640, 480)) << "it keeps filling the host's window";
    EXPECT_EQ(monitor->Timer1->interval(), 20000);
    ASSERT_TRUE(rig.WaitFinished(before)) << "the first showing polls";
    // The worker's count can rise before the window has shown the report, so the box itself is
    // awaited.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !monitor->edt_IO_Status[0]->text().isEmpty(); }));
    EXPECT_FALSE(monitor->statbr_Status->currentMessage().isEmpty());
    // Switching the unit must reach the edit's own range: 100 C becomes 212 F.
    monitor->radbtn_Fahrenheit->click();
    EXPECT_EQ(monitor->rzspnedt_FanSW->maximum(), 212);
    slot.Close();
    EXPECT_EQ(slot.Monitor(), nullptr);
    // Closing an already empty slot must do nothing.
    slot.Close();
}

// Opens the monitor in `host` sized as the player's "Sensor Options" window and waits for its first
// poll, which fills the readings (the layout settles after them); null when it did not open or poll.
Tfm_Mfc_Monitor* OpenInSensorWindow(testing::MfcLibraryRig& rig, QWidget& host, TMfcMonitorSlot& slot) {
    host.resize(516, 462);
    host.show();
    // The count is taken before opening, since the first poll starts with it.
    const auto before = rig.Finished();
    slot.Open(static_cast<uintptr_t>(host.winId()), 0, 1, rig.Access());
    if (slot.Monitor() == nullptr || !rig.WaitFinished(before)) return nullptr;
    return slot.Monitor();
}

TEST(MfcMonitorFormTest, EveryCaptionKeepsItsRoomInThePlayersSensorWindow) {
    testing::MfcLibraryRig rig(1);
    // The host is declared before the slot, so it outlives the slot; the monitor is a child widget
    // of the host.
    QWidget host;
    TMfcMonitorSlot slot;
    Tfm_Mfc_Monitor* monitor = OpenInSensorWindow(rig, host, slot);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !monitor->edt_IO_Status[0]->text().isEmpty(); }));
    // Lets pending layout work run after the texts have arrived, so that the sizes measured are
    // the settled ones.
    QApplication::processEvents();
    int checked = 0;
    for (QWidget* w : monitor->findChildren<QWidget*>()) {
        // Hidden widgets are passed over, as are containers; only widgets that carry a caption or
        // a value are measured.
        if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                                 qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)))
            continue;
        ++checked;
        const QSize room = w->size();
        // The minimum size hint is the least room the widget itself asks for with its present text
        // and font.
        const QSize needs = w->minimumSizeHint();
        EXPECT_GE(room.width(), needs.width())
            << w->objectName().toStdString() << " " << w->property("text").toString().toStdString();
        EXPECT_GE(room.height(), needs.height())
            << w->objectName().toStdString() << " " << w->property("text").toString().toStdString();
    }
    // Guards against a pass in which the search found few or no widgets.
    EXPECT_GT(checked, 30);
    slot.Close();
}

// With no card every reading is a status word ("Offline") rather than a number: in the player's
// sensor window each read-only box still shows its whole text, in English and in a language whose
// word is wider, the temperature boxes beside the switch-point spin boxes included.
TEST(MfcMonitorFormTest, EveryReadingIsShownWhole) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        testing::MfcLibraryRig rig(0);
        // The library binds its catalog beside the program; the built catalogs are elsewhere.
        win::InitTranslations("tunora", KAV_LOCALE_DIR);
        // Set before the monitor opens, so that its captions and status words are made in this
        // language.
        win::SetTranslationLanguage(language);
        QWidget host;
        TMfcMonitorSlot slot;
        Tfm_Mfc_Monitor* monitor = OpenInSensorWindow(rig, host, slot);
        ASSERT_NE(monitor, nullptr);
        ASSERT_TRUE(
            kav::testing::PumpUntil([&] { return !monitor->edt_Temp_Inner_Value->text().isEmpty(); }));
        QApplication::processEvents();
        int checked = 0;
        for (QLineEdit* box : monitor->findChildren<QLineEdit*>()) {
            // Spin boxes contain line edits of their own, which this search also finds; the
            // read-only test leaves out the editable ones.
            if (!box->isVisible() || !box->isReadOnly() || box->text().isEmpty()) continue;
            ++checked;
            // A box's frame and margins: what its size hint adds to the room of its 17 characters.
            const QFontMetrics metrics = box->fontMetrics();
            const int frame = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
            EXPECT_GE(box->width(), metrics.horizontalAdvance(box->text()) + frame)
                << box->objectName().toStdString() << " " << box->text().toStdString();
        }
        // Keeps the test from passing when hardly any box was filled and measured.
        EXPECT_GE(checked, 4);
        slot.Close();
    }
    // The language is not part of the rig and would outlast it, so English is restored for the
    // tests that follow.
    win::SetTranslationLanguage("en");
}

}  // namespace
}  // namespace kav::cfgwin
