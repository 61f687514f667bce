#pragma once
// The configuration library behind its C exports: one object per process (see exports.cpp), the
// state that InitResource creates, and one method per export with the export's arguments and result.
// Every method may be called from any thread: one lock serialises them. Before InitResource every
// method answers TUNORA_REFUSED (or does nothing) and changes nothing.
#include <cstdint>
#include <memory>
#include <mutex>

#include "config/api/include/tunora.h"
#include "config/api/library_environment.h"
#include "config/api/library_state.h"
#include "config/model/common/host_callbacks.h"

namespace kav::api {

// The text domain of the library's windows (locale/<code>/LC_MESSAGES/tunora.mo beside the host).
inline constexpr const char* kLibraryTextDomain = "tunora";

class ConfigLibrary {
  public:
    ConfigLibrary() = default;
    // Unload: frees what InitResource created, in the library's order.
    ~ConfigLibrary();
    ConfigLibrary(const ConfigLibrary&) = delete;
    ConfigLibrary& operator=(const ConfigLibrary&) = delete;

    // Start-up and windows.
    void SyncApp(std::uintptr_t applicationWindow);
    std::uintptr_t ApplicationWindow() const;
    // A second call while initialised changes nothing.
    void InitResource(const cfg::THostCallbacks& callbacks, LibraryEnvironment environment);
    bool Initialised() const;
    void Unload();

    // Screen control (sending exports).
    std::int32_t SendSwitchStatus(std::int32_t on);
    std::int32_t SendScreenLock(std::int32_t lock);
    std::int32_t SendCurrentBrightLevel(std::int32_t level);
    // The MCU data sends: the brightness settings, the PC's clock, the on/off timer list.
    std::int32_t SendBrightness();
    std::int32_t SendCurrentTime();
    std::int32_t SendTimerSwitch(std::int32_t enable);
    std::int32_t SetTxcOutputOffset(std::int32_t x, std::int32_t y);

    // Brightness settings.
    std::int32_t SetTxcBrightSetMode(std::int32_t mode);
    std::int32_t GetTxcBrightSetMode();
    std::int32_t SetBrightMode(std::int32_t mode);
    std::int32_t GetBrightMode();
    std::int32_t SetManualBrightLevel(std::int32_t level);
    std::int32_t GetManualBrightLevel(std::int32_t* level);
    std::int32_t SetAutoBrightLevels(const char* levels);
    std::int32_t GetAutoBrightLevels(char* levels, std::int32_t capacity, std::int32_t* length);

    // Timer lists.
    std::int32_t AddTimerBright(std::int32_t hour, std::int32_t minute, std::int32_t level);
    std::int32_t ClearTimerBright();
    std::int32_t GetTimerBrightCount();
    std::int32_t GetSelectTimerBright(std::int32_t index, std::int32_t* hour, std::int32_t* minute,
                                      std::int32_t* level);
    std::int32_t AddTimerSwitch(std::int32_t onHour, std::int32_t onMinute, std::int32_t offHour,
                                std::int32_t offMinute);
    std::int32_t ClearTimerSwitch();
    std::int32_t GetTimerSwitchCount();
    std::int32_t GetSelectTimerSwitch(std::int32_t index, std::int32_t* onHour, std::int32_t* onMinute,
                                      std::int32_t* offHour, std::int32_t* offMinute);

    // Search and information.
    std::int32_t SendSearchController(char* reserved, std::int32_t* mode, std::int32_t* vsm);
    std::int32_t SendTxcSearchController(std::int32_t force, std::int32_t* vsm);
    std::int32_t SendNicSearchController(std::int32_t force);
    std::int32_t GetTxcInfo(std::int32_t* mode, char* serialPort, std::int32_t serialPortCapacity,
                            std::int32_t* serialPortLength, char16_t* adapter, std::int32_t adapterCapacity,
                            std::int32_t* adapterLength);
    std::int32_t GetScreenParametersModifyStatus();
    std::int32_t SetScreenParametersFlash();
    std::int32_t ShowTemperature(std::int32_t sensor, char* celsius, std::int32_t celsiusCapacity,
                                 std::int32_t* celsiusLength, char* fahrenheit,
                                 std::int32_t fahrenheitCapacity, std::int32_t* fahrenheitLength);
    std::int32_t ShowHumidity(std::int32_t sensor, char* reading, std::int32_t capacity,
                              std::int32_t* length);

    // Runs `f` with the state under the lock (for the library's own windows and for tests); false
    // before InitResource.
    template <class F>
    bool WithState(F&& f) {
        std::lock_guard lock(mutex_);
        if (!state_) return false;
        f(*state_);
        return true;
    }

  private:
    std::int32_t SendMcuData(std::uint8_t dataType);
    // The setters' common end: the result, or TUNORA_REFUSED when the file could not be written.
    std::int32_t SaveAndAnswer();

    // Serialises every export; owns the state.
    mutable std::mutex mutex_;
    std::uintptr_t applicationWindow_ = 0;
    std::unique_ptr<LibraryState> state_;
};

}  // namespace kav::api
