/*
 * Keeps a settings view and a status view for the monitor window and exchanges them with the
 * library's state through access_. ShowMfcConfig loads the settings, and Setup writes them back to
 * the record and the file before sending them. Requests go through Queue, which picks up the link
 * objects under the library's lock and claims the link after releasing it. Answers arrive later in
 * OnReport, which updates the status view and the library's sensor values. Switch points are kept
 * in Celsius, and the numbers shown are derived from them.
 */
#include "config/windows/mfcmonitor/mfc_monitor_presenter.h"

#include <algorithm>

#include "config/link/mfc/mfc_requests.h"
#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"
#include "config/model/mfc_settings/mfc_config_file.h"
#include "config/model/mfc_settings/sensor_conversions.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// The limits of both switch points in Celsius; in Fahrenheit they become 68 and 212.
constexpr int kCelsiusMin = 20;
constexpr int kCelsiusMax = 100;

std::string UnitText(uint8_t unit) {
    return unit == 1 ? "\xC2\xB0"
                       "C"
                     : "\xC2\xB0"
                       "F";
}

// Rounded because the switch points are shown as whole degrees: 37 gives 98.6 and so 99.
int ToFahrenheit(int celsius) {
    return static_cast<int>(cfg::RoundHalfUp(cfg::CelsiusToFahrenheit(celsius)));
}

// The input is in Celsius whatever the unit; only the text is converted, so 25 with unit 2 reads
// 77.0.
std::string Degrees(double celsius, uint8_t unit) {
    return cfg::FormatFloatDot("0.0", unit == 2 ? cfg::CelsiusToFahrenheit(celsius) : celsius);
}

// The outputs' "enabled" flags of the record, output 1 first.
std::array<bool*, 8> IOEnabled(cfg::tag_MfcConfig& c) {
    // These point into the caller's record, so one list serves for reading and writing; use them
    // only while that record is held.
    return {&c.Mfc_IO1_Enabled, &c.Mfc_IO2_Enabled, &c.Mfc_IO3_Enabled, &c.Mfc_IO4_Enabled,
            &c.Mfc_IO5_Enabled, &c.Mfc_IO6_Enabled, &c.Mfc_IO7_Enabled, &c.Mfc_IO8_Enabled};
}

// Entry i belongs to output i + 5.
std::array<cfg::TMfcIO_Type*, 4> IOUse(cfg::tag_MfcConfig& c) {
    return {&c.Mfc_IO5_Status, &c.Mfc_IO6_Status, &c.Mfc_IO7_Status, &c.Mfc_IO8_Status};
}

// A sensor's state after a display: online 1; offline 3 unless the last poll failed (2).
uint8_t StateAfterShow(bool online, uint8_t state) {
    if (online) return 1;
    return state == 2 ? 2 : 3;
}

}  // namespace

TMfcMonitorPresenter::TMfcMonitorPresenter(TLibraryAccess access) : access_(std::move(access)) {}

void TMfcMonitorPresenter::ShowMfcConfig() {
    access_([&](api::LibraryState& s) {
        cfg::tag_MfcConfig& c = s.mfcConfig;
        settings_.tempTypeIndex = cfg::TempTypeToIndex(c.TP_Type);
        // Both Celsius values have to be in place before SetSwitchPoints, which works out the
        // shown numbers from them.
        m_curFanSW_C = c.TP_Inner_Fan_Value0;
        m_curAirSW_C = c.TP_Inner_Air_Value0;
        SetSwitchPoints(c.TP_Unit == 1 ? 1 : 2);
        settings_.humTypeIndex = cfg::HumTypeToIndex(c.HUM_Type);
        // The alarm box is only ever checked here, never cleared.
        if (c.SM_Alarm_Power == cfg::MfcIO_Power) settings_.smokeAlarmPower = true;
        settings_.brightAuto = c.BRI_Auto;
        settings_.noSignalPower = c.No_Signal_Check;
        // Brings a stored value into the range of the spin box: 0 shows as 1 and 30 as 5.
        settings_.delayTime = static_cast<int>(std::clamp<uint32_t>(c.Mfc_IO_DelayTime, 1, 5));
        const auto enabled = IOEnabled(c);
        for (std::size_t i = 0; i < 8; ++i)
            settings_.io[i] = *enabled[i];
        settings_.customIO = c.Mfc_IO_Custom;
        const auto use = IOUse(c);
        for (std::size_t i = 0; i < 4; ++i)
            settings_.ioUse[i] = *use[i] == cfg::MfcIO_Power ? 1 : 0;
    });
}

// Starts from the kept Celsius values and not from the numbers on display, so changing the unit
// back and forth adds up no rounding errors.
void TMfcMonitorPresenter::SetSwitchPoints(uint8_t unit) {
    settings_.celsius = unit == 1;
    settings_.unitText = UnitText(unit);
    if (unit == 1) {
        settings_.switchMin = kCelsiusMin;
        settings_.switchMax = kCelsiusMax;
        settings_.fanSW = m_curFanSW_C;
        settings_.airSW = m_curAirSW_C;
    } else {
        settings_.switchMin = ToFahrenheit(kCelsiusMin);
        settings_.switchMax = ToFahrenheit(kCelsiusMax);
        settings_.fanSW = ToFahrenheit(m_curFanSW_C);
        settings_.airSW = ToFahrenheit(m_curAirSW_C);
    }
}

// Neighbouring Fahrenheit values can meet in one Celsius degree: 98 (36.7) and 99 (37.2) both give
// 37.
int TMfcMonitorPresenter::ToCelsius(int value, uint8_t unit) const {
    return unit == 1 ? value : static_cast<int>(cfg::RoundHalfUp(cfg::FahrenheitToCelsius(value)));
}

void TMfcMonitorPresenter::ReadMfcConfigFromForm() {
    access_([&](api::LibraryState& s) {
        cfg::tag_MfcConfig& c = s.mfcConfig;
        c.TP_Type = cfg::TempTypeFromIndex(static_cast<uint8_t>(settings_.tempTypeIndex));
        // Has to be set before the switch points, whose conversion below reads it.
        c.TP_Unit = settings_.celsius ? 1 : 2;
        c.TP_Inner_Fan_Value0 = static_cast<uint16_t>(ToCelsius(settings_.fanSW, c.TP_Unit));
        c.TP_Inner_Air_Value0 = static_cast<uint16_t>(ToCelsius(settings_.airSW, c.TP_Unit));
        // The second value lies 3 degrees Celsius under the first and stops at 0: 40 gives 37, and
        // 2 gives 0.
        c.TP_Inner_Fan_Value1 = c.TP_Inner_Fan_Value0 > 3 ? c.TP_Inner_Fan_Value0 - 3 : 0;
        c.TP_Inner_Air_Value1 = c.TP_Inner_Air_Value0 > 3 ? c.TP_Inner_Air_Value0 - 3 : 0;
        c.HUM_Type = cfg::HumTypeFromIndex(static_cast<uint8_t>(settings_.humTypeIndex));
        c.SM_Alarm_Power = settings_.smokeAlarmPower ? cfg::MfcIO_Power : cfg::MfcIO_None;
        c.BRI_Auto = settings_.brightAuto;
        c.No_Signal_Check = settings_.noSignalPower;
        c.Mfc_IO_DelayTime = static_cast<uint32_t>(settings_.delayTime);
        const auto enabled = IOEnabled(c);
        for (std::size_t i = 0; i < 8; ++i)
            *enabled[i] = settings_.io[i];
        c.Mfc_IO_Custom = settings_.customIO;
        const auto use = IOUse(c);
        for (std::size_t i = 0; i < 4; ++i) {
            // Index 0 means the fan for outputs 5 and 6 and the air conditioner for 7 and 8,
            // matching the captions in the form's lists.
            const cfg::TMfcIO_Type other = i < 2 ? cfg::MfcIO_Fan : cfg::MfcIO_AirConditioner;
            *use[i] = settings_.ioUse[i] == 1 ? cfg::MfcIO_Power : other;
        }
    });
}

// True means that the request was handed to the worker, not that it succeeded. False means that
// the library was not ready, that a low-priority request gave way, or that the link was busy.
bool TMfcMonitorPresenter::Queue(win::WindowHandle wnd, cfg::TSendType kind, const std::string& text,
                                 bool lowPriority) {
    link::TLinkGuard* guard = nullptr;
    link::TCommunication* link = nullptr;
    link::TCommunicateThread* worker = nullptr;
    link::TMfcRequest request;
    bool skip = false;
    access_([&](api::LibraryState& s) {
        if (!s.guard || !s.link || !s.worker || !s.tx) return;
        // Only low-priority requests, the polls, give way here; those from the buttons go on to
        // the link check.
        if (lowPriority && (s.exportBusy || s.guard->LinkInterruptRequested)) {
            skip = true;
            return;
        }
        guard = s.guard.get();
        link = s.link.get();
        worker = s.worker.get();
        // The settings are copied under the lock, so later changes to the record do not alter this
        // request. Tx is a bare pointer to an object the library state still owns.
        request.Settings = s.mfcConfig;
        request.Tx = s.tx.get();
    });
    if (skip || guard == nullptr) return false;
    // Runs after the library's lock is released, so that a busy box cannot hold it.
    const auto held =
        lowPriority ? guard->AcquireLink(*link, wnd, cfg::ptLow, false) : guard->IsLinkBusy(*link, wnd);
    if (held == link::AcquireResult::Busy) return false;
    // Set only once the link is held and before the worker starts, because OnReport uses it to
    // tell a poll's reports from others.
    link->SendType = kind;
    worker->SendCommand(*link, text, wnd, request);
    return true;
}

bool TMfcMonitorPresenter::Poll(win::WindowHandle wnd) {
    try {
        // Cleared before the request is queued, so that the final report can tell whether this
        // poll brought readings.
        readingsThisPoll_ = false;
        return Queue(wnd, cfg::SendType_Mfc_ReadRAM2, win::_("Check status of multi function card"), true);
    } catch (...) {
        // A failed poll is retried at the next tick.
        return false;
    }
}

bool TMfcMonitorPresenter::Setup(win::WindowHandle wnd) {
    // The record has to be filled first, since both the file and the request take their values
    // from it. The file is written even if the link then turns out to be busy and the result is
    // false.
    ReadMfcConfigFromForm();
    access_([&](api::LibraryState& s) { cfg::WriteMfcConfig(s.paths.SysSetupPath, s.mfcConfig); });
    return Queue(wnd, cfg::SendType_Mfc_RAM,
                 win::_("Setting the configuration parameters of multi function card"), false);
}

bool TMfcMonitorPresenter::RestoreDefaults(win::WindowHandle wnd) {
    return Queue(wnd, cfg::SendType_Mfc_DefaultParas,
                 win::_("Restore default parameters of multi-function card"), false);
}

bool TMfcMonitorPresenter::ReadRam0(win::WindowHandle wnd) {
    return Queue(wnd, cfg::SendType_Mfc_REadRAM0, win::_("读取MFC的RAM参数"), false);
}

void TMfcMonitorPresenter::UnitClick(int unit) {
    const uint8_t u = unit == 1 ? 1 : 2;
    // The unit goes into the record at once, without waiting for Setup, because ShowMfcStatus
    // formats the next readings by it.
    access_([&](api::LibraryState& s) { s.mfcConfig.TP_Unit = u; });
    ShowTemperatures(u);
    SetSwitchPoints(u);
}

void TMfcMonitorPresenter::ShowTemperatures(uint8_t unit) {
    status_.tempInner = Degrees(readings_.InnerTemp, unit);
    status_.tempOutdoor = Degrees(readings_.OuterTemp, unit);
}

// Limits the value in the unit shown, then keeps it in Celsius for the next change of unit: 250 in
// Fahrenheit becomes 212 and is kept as 100.
int TMfcMonitorPresenter::FanSWExit(int value) {
    settings_.fanSW = std::clamp(value, settings_.switchMin, settings_.switchMax);
    m_curFanSW_C = ToCelsius(settings_.fanSW, settings_.celsius ? 1 : 2);
    return settings_.fanSW;
}

int TMfcMonitorPresenter::AirConSWExit(int value) {
    settings_.airSW = std::clamp(value, settings_.switchMin, settings_.switchMax);
    m_curAirSW_C = ToCelsius(settings_.airSW, settings_.celsius ? 1 : 2);
    return settings_.airSW;
}

void TMfcMonitorPresenter::CustomIOClick(bool checked) {
    settings_.customIO = checked;
    // Index 0 restores the fan use of outputs 5 and 6 and the air conditioner use of 7 and 8.
    if (!checked) settings_.ioUse = {};
}

std::optional<TMfcMonitorPresenter::TStatusLine> TMfcMonitorPresenter::OnReport(win::LParam id) {
    const auto readings = [this](api::LibraryState& s, const link::TStatusReport& report,
                                 cfg::TSendResult result) {
        // Reports of other requests still give their status line but leave the readings alone.
        if (s.link->SendType != cfg::SendType_Mfc_ReadRAM2) return;
        if (report.Status.bReadData && report.Record && report.Record->Kind == link::kReportMfcSensors) {
            // The pointer form of any_cast gives null for another type instead of throwing.
            const auto* data = std::any_cast<link::TMfcSensorData>(&report.Record->Data);
            if (data == nullptr) return;
            readingsThisPoll_ = true;
            ShowReadings(*data, s.mfcConfig);
        } else if (report.Result && result != cfg::seOK && !readingsThisPoll_) {
            // The poll ended without readings: the link did not open or no card answered.
            ShowPollFailed(s.mfcConfig);
        } else {
            return;
        }
        // Reached only after new readings or a failed poll, and still inside the access call.
        // Index 0 is the inner sensor, index 1 the outer one.
        s.sensors.temperature[0] = {readings_.InnerTemp, states_[InnerTemp]};
        s.sensors.humidity[0] = {readings_.InnerHum, states_[InnerHum]};
        s.sensors.temperature[1] = {readings_.OuterTemp, states_[OuterTemp]};
        s.sensors.humidity[1] = {readings_.OuterHum, states_[OuterHum]};
    };
    return TakeMfcReport(access_, id, cfg::seUnCompatbile, readings);
}

void TMfcMonitorPresenter::ShowReadings(const link::TMfcSensorData& data, const cfg::tag_MfcConfig& config) {
    readings_ = data;
    // The old states go first, or a 2 from a failed poll would stay on a sensor that now reports
    // itself offline and should get 3.
    states_ = {};
    ShowMfcStatus(config);
}

void TMfcMonitorPresenter::ShowPollFailed(const cfg::tag_MfcConfig& config) {
    states_ = {2, 2, 2, 2};
    ShowMfcStatus(config);
}

void TMfcMonitorPresenter::ShowMfcStatus(const cfg::tag_MfcConfig& config) {
    const std::string offline = win::_("Offline");
    const std::string online = win::_("Online");
    const uint8_t unit = config.TP_Unit == 2 ? 2 : 1;
    status_.tempTypeIndex = cfg::TempTypeToIndex(readings_.InnerTempType);
    if (readings_.InnerTempOnline) {
        status_.tempInner = Degrees(readings_.InnerTemp, unit);
        // Compared in Celsius whatever unit is shown: with a fan switch point of 40, a reading of
        // 40 gives no frame and 41 does.
        status_.redFrame = config.TP_Inner_Fan_Value0 < readings_.InnerTemp;
    } else {
        status_.tempInner = offline;
        status_.redFrame = false;
    }
    states_[InnerTemp] = StateAfterShow(readings_.InnerTempOnline, states_[InnerTemp]);
    status_.tempOutdoor = readings_.OuterTempOnline ? Degrees(readings_.OuterTemp, unit) : offline;
    states_[OuterTemp] = StateAfterShow(readings_.OuterTempOnline, states_[OuterTemp]);

    status_.humTypeIndex = cfg::HumTypeToIndex(readings_.InnerHumType);
    status_.humInner = readings_.InnerHumOnline ? cfg::FormatFloatDot("0.0", readings_.InnerHum) : offline;
    states_[InnerHum] = StateAfterShow(readings_.InnerHumOnline, states_[InnerHum]);
    status_.humOutside = readings_.OuterHumOnline ? cfg::FormatFloatDot("0.0", readings_.OuterHum) : offline;
    states_[OuterHum] = StateAfterShow(readings_.OuterHumOnline, states_[OuterHum]);

    if (readings_.SmokeOnline) {
        status_.smokeStatus = online;
        status_.smokeAlarm = readings_.SmokeNormal ? win::_("Normal") : win::_("Alarm");
    } else {
        status_.smokeStatus = offline;
        status_.smokeAlarm = offline;
    }
    if (readings_.BrightOnline) {
        status_.brightStatus = online;
        status_.brightValue = std::to_string(readings_.BrightReading);
        status_.brightLevel = std::to_string(readings_.BrightLevel);
    } else {
        status_.brightStatus = offline;
        status_.brightValue = win::_("Invalid");
        status_.brightLevel = win::_("Invalid");
    }
    // Bit n stands for output n + 1: a RelayState of 5 shows outputs 1 and 3 as opened and the
    // others as closed.
    for (std::size_t n = 0; n < 8; ++n)
        status_.ioStatus[n] = (readings_.RelayState >> n) & 1 ? win::_("Opened") : win::_("Closed");
}

}  // namespace kav::cfgwin
