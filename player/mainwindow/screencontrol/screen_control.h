#pragma once
// The main window's control of the LED screen through the configuration library: display on and off,
// lock and unlock, the clock, blanking, the follow-up of the link check, and the computer-side
// brightness and power schedules with their two ten-second timers. No widgets: the window binds its
// menu items and timers to these calls and shows the panel texts it is given.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/win/clock.h"
#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/operator_operations.h"
#include "player/foundation/binding/tunora_entry_points.h"
#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/screencontrol/schedule_rule.h"

namespace kav::mainwindow {

enum class ScheduleTimer { Light, Power };

// What the presenter asks of the window.
class ScreenControlView {
  public:
    virtual ~ScreenControlView() = default;
    // Status bar panel 0 (link) or 1 (last operation).
    virtual void SetPanelText(int32_t panel, const std::string& text) = 0;
    // Shows `text()` and, where the window can, asks for it again after a language switch.
    virtual void ShowPanelText(int32_t panel, const kav::foundation::LocalText& text) {
        SetPanelText(panel, text());
    }
    virtual void SetCorrectTimeVisible(bool visible) = 0;
    virtual void ShowBusy() = 0;
    virtual void HideBusy() = 0;
    virtual void StartTimer(ScheduleTimer timer) = 0;
    virtual void StopTimer(ScheduleTimer timer) = 0;
    // Mutes or unmutes the wave output.
    virtual void SetWaveMuted(bool muted) = 0;
};

struct ScreenControlDeps {
    const kav::foundation::TunoraEntryPoints* tunora = nullptr;  // null: library not loaded
    kav::foundation::HostState* host = nullptr;
    kav::foundation::OperatorOperations* operations = nullptr;
    kav::foundation::KavrinovaSettings* settings = nullptr;
    kav::win::Clock* clock = nullptr;
    ScreenControlView* view = nullptr;
    // Writes [PowerSettings] (display on/off end the timed mode).
    std::function<void(const kav::foundation::KavrinovaSettings&)> savePowerSchedule;
    std::function<void(const std::string&)> log;
    // The administrator password question; true on OK with the right password.
    std::function<bool()> askAdminPassword;
    // Whether a screen plays.
    std::function<bool()> playing;
    // After the configuration window: restarts the gigabit output (stops it outside GigE mode).
    std::function<void()> restartGigabit;
    // Runs a library call that may take seconds (switching the screen on) to its end while the windows
    // keep painting; when empty the call runs in place.
    std::function<void(const std::function<void()>&)> runLong;
};

// The local wall time of `clock` in the schedules' forms.
ScheduleNow LocalScheduleNow(const kav::win::Clock& clock);

// The status text of the main window's own display and lock commands: op + " successfully", or
// op + " failed " + reason.
std::string CommandResultText(const std::string& op, int32_t result);

class ScreenControl {
  public:
    explicit ScreenControl(ScreenControlDeps deps);

    // --- commands (main thread)
    void SPowerOnClick();
    void SPowerOffClick();
    void LockClick(bool lock);
    // The commands alone, without the busy indicator (message 2034's continuations 2 and 5, run while
    // the indicator shows): switch the screen on by software; lock or unlock the current screen.
    void SoftwarePowerOn();
    void lockscreen(bool lock);
    void BlankScreen(bool blank);
    void ScreenCorrectTimeClick();
    // After the brightness or power schedule dialog closed (the dialogs themselves are the caller's).
    void AfterBrightnessDialog();
    void AfterPowerDialog();
    // Screen Options: the library's configuration window behind the administrator password, then a
    // fresh card search and the link text.
    void ScreenSetClick();
    // Video processor: the library's video-processor console behind the administrator password.
    void Videoprocessor1Click();
    // Message 2033: the link check finished.
    void WMLinkChecked();

    // --- timers (10 s each)
    void Timer_lightTimer();
    void Timer_powerTimer();
    void sendlight_quickly();
    void sendpower_quickly();

    // Sensor poll: the six shared texts when connected.
    struct SensorReadout {
        kav::foundation::TemperatureTexts temperature;
        kav::foundation::HumidityTexts humidity;
    };
    std::optional<SensorReadout> Timer_SensorchkTimer();

    // --- state the window and other parts read
    bool Blanked() const { return blanked_; }
    bool LinkGood() const { return host_.success; }
    bool BeforeFirst() const { return beforeFirst_; }

  private:
    // Clears link-good; false (with the panel text) when the command may not go out.
    bool Guard();
    static std::string NotFoundText(bool gigabit);
    void EndTimedPower();
    // The light entry in force now, or none.
    std::optional<std::size_t> LightEntry() const;
    void ApplyLight(bool showText);
    void ApplyPower(bool filters, bool showText);
    bool PowerScheduleOn() const;

    const kav::foundation::TunoraEntryPoints* tunora_;
    kav::foundation::HostState& host_;
    kav::foundation::OperatorOperations& operations_;
    kav::foundation::KavrinovaSettings& settings_;
    kav::win::Clock& clock_;
    ScreenControlView& view_;
    std::function<void(const kav::foundation::KavrinovaSettings&)> savePowerSchedule_;
    std::function<void(const std::string&)> log_;
    std::function<bool()> askAdminPassword_;
    std::function<bool()> playing_;
    std::function<void()> restartGigabit_;
    std::function<void(const std::function<void()>&)> runLong_;

    // Main thread only.
    // A long library call is under way: the windows paint meanwhile, and commands that come in then
    // (a schedule timer) are refused, as the library takes one request at a time.
    bool longCallRunning_ = false;
    std::atomic<bool> blanked_{false};  // written on the main thread, read by the renderers
    bool beforeFirst_ = false;
    // The time of the light slot whose first send failed and gets one more try.
    std::optional<std::string> failedLightSlot_;
};

}  // namespace kav::mainwindow
