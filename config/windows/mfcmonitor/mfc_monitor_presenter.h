#pragma once
// What the multi-function-card monitor does apart from its widgets: the settings shown and read back
// (sensor types, unit, switch points, relay use, alarm and brightness options), the status poll
// every 20 s, the readings shown from the worker's reports (and kept for the sensor exports), and
// the requests of its buttons.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/link/mfc/mfc_blocks.h"
#include "config/windows/mfcmonitor/library_access.h"
#include "platform/win/messages.h"

namespace kav::cfgwin {

inline constexpr int kMfcPollIntervalMs = 20000;

// The settings part of the window, as its controls show it.
struct TMfcSettingsView {
    int tempTypeIndex = 0;  // cbb_Temp_Type
    bool celsius = true;    // radbtn_Celsius / radbtn_Fahrenheit
    int fanSW = 20;         // rzspnedt_FanSW
    int airSW = 20;         // rzspnedt_AirConSW
    int switchMin = 20;     // range of both switch-point edits
    int switchMax = 100;
    std::string unitText =
        "\xC2\xB0"
        "C";                       // the four unit labels
    int humTypeIndex = 0;          // cbb_Hum_Type
    bool smokeAlarmPower = false;  // chk_Smoke_AlarmPower
    bool brightAuto = false;       // chk_Bright_Auto
    bool noSignalPower = false;    // chk_NoSignal_Power
    int delayTime = 1;             // rzspnedt_IO_DelayTime, 1..5
    std::array<bool, 8> io{};      // chk_IO1 .. chk_IO8
    bool customIO = false;         // chk_CustomIO
    std::array<int, 4> ioUse{};    // cbb_IO5 .. cbb_IO8: 0 fan / air conditioner, 1 power
};

// The readings part: texts of the read-only boxes.
struct TMfcStatusView {
    int tempTypeIndex = 0;
    std::string tempInner, tempOutdoor, humInner, humOutside;
    bool redFrame = false;  // img_Temp_Inner_Value
    int humTypeIndex = 0;
    std::string smokeStatus, smokeAlarm;
    std::string brightStatus, brightLevel, brightValue;
    std::array<std::string, 8> ioStatus;
};

// The four sensor states: 1 answered, 2 the last poll failed and the reading is not valid, 3 offline,
// 0 between new readings and their display.
enum TMfcSensorSlot { InnerTemp = 0, InnerHum = 1, OuterTemp = 2, OuterHum = 3 };

class TMfcMonitorPresenter {
  public:
    explicit TMfcMonitorPresenter(TLibraryAccess access);

    // Settings shown from the library's settings record.
    void ShowMfcConfig();
    // The settings record from the controls (the record is changed, not saved).
    void ReadMfcConfigFromForm();
    // The status poll; false when it was skipped (export running, interruption pending, link held at
    // low priority or above, no library).
    bool Poll(win::WindowHandle wnd);
    // "Setup": the record from the controls to "SysSetup.ini", then to the cards.
    bool Setup(win::WindowHandle wnd);
    bool RestoreDefaults(win::WindowHandle wnd);
    bool ReadRam0(win::WindowHandle wnd);
    // The unit choice: 1 Celsius, 2 Fahrenheit.
    void UnitClick(int unit);
    // A switch-point edit was left with this value: returns the value it shows.
    int FanSWExit(int value);
    int AirConSWExit(int value);
    void CustomIOClick(bool checked);

    // A report of the worker: the status text and colour; the readings view may have changed.
    using TStatusLine = TMfcStatusLine;
    std::optional<TStatusLine> OnReport(win::LParam id);

    // New readings of a card (states 0, then shown), or a poll that reached no card (states 2).
    void ShowReadings(const link::TMfcSensorData& data, const cfg::tag_MfcConfig& config);
    void ShowPollFailed(const cfg::tag_MfcConfig& config);

    TMfcSettingsView& settings() { return settings_; }
    const TMfcStatusView& status() const { return status_; }
    const std::array<uint8_t, 4>& SensorStates() const { return states_; }
    int CurFanSW_C() const { return m_curFanSW_C; }
    int CurAirSW_C() const { return m_curAirSW_C; }

  private:
    void ShowMfcStatus(const cfg::tag_MfcConfig& config);
    void ShowTemperatures(uint8_t unit);
    void SetSwitchPoints(uint8_t unit);
    int ToCelsius(int value, uint8_t unit) const;
    bool Queue(win::WindowHandle wnd, cfg::TSendType kind, const std::string& text, bool lowPriority);

    // All owned by the UI thread.
    TLibraryAccess access_;
    TMfcSettingsView settings_;
    TMfcStatusView status_;
    link::TMfcSensorData readings_;
    std::array<uint8_t, 4> states_{};
    int m_curFanSW_C = 0;
    int m_curAirSW_C = 0;
    bool readingsThisPoll_ = false;  // a card's readings arrived since the last poll was queued
};

}  // namespace kav::cfgwin
