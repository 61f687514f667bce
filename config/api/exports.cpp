// The C exports of libtunora.so. Each forwards to the one ConfigLibrary of the process and never lets
// an exception out: an unexpected one answers TUNORA_REFUSED.
#include <exception>

#include <spdlog/spdlog.h>

#include "common/pcap/pcap_api.h"
#include "config/api/config_library.h"
#include "config/api/include/tunora.h"
#include "config/api/window_entries.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/host_callbacks.h"
#include "config/model/common/shared_data.h"
#include "config/model/regulon/regulon.h"
#include "platform/win/clock.h"
#include "platform/win/gettext.h"

namespace {

using kav::api::ConfigLibrary;

// The library object of the process: made at start-up, destroyed (the library's unload) when the
// library is unloaded or the process ends.
ConfigLibrary& Library() {
    // Built by the first call; C++ makes other threads that arrive meanwhile wait for it. If the
    // constructor throws, nothing is kept and the next call tries again.
    static ConfigLibrary library;
    return library;
}

// Start-up, when the library is loaded. The process-wide objects that the unload still uses are made
// first, so that they outlive the library object; then the packet-capture and driver-chip libraries
// are bound. Loading goes on whatever the binders find.
__attribute__((constructor)) void StartUp() {
    // An exception leaving a load-time constructor has no caller to catch it and would end the
    // process. When one step throws, the steps after it are skipped, and the library object is
    // then made by the first export that calls Library().
    try {
        // The results are discarded because the calls matter only for constructing the objects.
        // Static objects are destroyed in the reverse order of their construction, so none of
        // these calls may move below the one to Library().
        static_cast<void>(spdlog::default_logger());
        static_cast<void>(kav::win::SystemClock());
        static_cast<void>(kav::cfg::LibraryCatalogs());
        static_cast<void>(kav::cfg::SharedData());
        static_cast<void>(kav::cfg::GetHostCallbacks());
        if (!kav::common::LoadWinPcap())
            spdlog::warn("configuration library: packet capture is not available");
        kav::cfg::BindRegulon();
        static_cast<void>(Library());
    } catch (const std::exception& e) {
        spdlog::error("configuration library start-up: {}", e.what());
    }
}

// Runs the body of an export that returns a number and passes that number through unchanged. The
// bodies call Library() inside f, so a failure to construct the library object is caught here too.
// An exception not derived from std::exception has no text to log and simply gives TUNORA_REFUSED.
template <class F>
std::int32_t Answer(F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        spdlog::error("configuration library: {}", e.what());
    } catch (...) {
    }
    return TUNORA_REFUSED;
}

// Counterpart of Answer for the exports that return nothing: the host gets no failure code, so the
// log is where a std::exception shows up.
template <class F>
void Run(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        spdlog::error("configuration library: {}", e.what());
    } catch (...) {
    }
}

}  // namespace

extern "C" {

void SyncApp(uintptr_t applicationWindow) {
    Run([&] { Library().SyncApp(applicationWindow); });
}

void InitResource(TunoraLinkUseCallback linkUse, TunoraUnusedCallback unused2, TunoraUnusedCallback unused3,
                  TunoraConnectStateCallback connectState, TunoraFrameRateCallback frameRate) {
    Run([&] {
        // The braces fill the callback structure by position, so their order must keep matching
        // its fields.
        Library().InitResource({linkUse, unused2, unused3, connectState, frameRate},
                               kav::api::DefaultEnvironment());
        // The send-device page opens the console through the state.
        if (const auto& show = kav::api::RegisteredWindows().showQIVConsole) {
            // This has to follow the InitResource call, because WithState hands out a state only
            // once the library is initialised.
            Library().WithState([&show](kav::api::LibraryState& s) {
                // The stored function is used after this call has returned, so it takes its own
                // copy of show. It can refer to s because it is kept in that same state object.
                s.showQIVConsole = [&s, show](std::int32_t languageId, bool txToQiv) {
                    show(s, languageId, txToQiv);
                };
            });
        }
    });
}

void Led_Config(int32_t languageId) {
    Run([&] {
        // The window runs its own event loop: the state is taken under the lock, which is not held
        // while the window is open, so that the host's calls on this thread still get through.
        kav::api::LibraryState* state = nullptr;
        // Before InitResource, WithState returns false and the pointer is still null; returning
        // here keeps it from being dereferenced below.
        if (!Library().WithState([&](kav::api::LibraryState& s) { state = &s; })) {
            spdlog::warn("configuration library: Led_Config before InitResource");
            return;
        }
        // The window takes the library's own words where the host's catalog has the same text in
        // another sense.
        const kav::win::PreferredTextDomain ownWords(kav::api::kLibraryTextDomain);
        // If no configuration window is registered, the call ends without effect. ownWords is
        // declared before this line so that the preferred text domain covers the window's whole
        // run.
        if (const auto& show = kav::api::RegisteredWindows().showConfigWindow) show(*state, languageId);
    });
}
void QIV_Control(int32_t languageId, int32_t txToQiv) {
    Run([&] {
        // As Led_Config: the console runs its own modal loop without the library lock held.
        kav::api::LibraryState* state = nullptr;
        if (!Library().WithState([&](kav::api::LibraryState& s) { state = &s; })) {
            spdlog::warn("configuration library: QIV_Control before InitResource");
            return;
        }
        const kav::win::PreferredTextDomain ownWords(kav::api::kLibraryTextDomain);
        // Any non-zero txToQiv counts as true, so 1, 2 and -1 open the console in the same way.
        if (const auto& show = kav::api::RegisteredWindows().showQIVConsole)
            show(*state, languageId, txToQiv != 0);
    });
}
void Led_MFCMonitor(uintptr_t parentWindow, uintptr_t parentForm, int32_t languageId) {
    Run([&] {
        // A call before InitResource is ignored without the warning that Led_Config and
        // QIV_Control log.
        if (!Library().Initialised()) return;
        const auto& open = kav::api::RegisteredWindows().openMfcMonitor;
        if (!open) return;
        // The monitor receives an accessor instead of a state pointer. Each use goes through
        // WithState, so the library lock is taken for that one access and is not needed between
        // accesses; the accessor also passes back whether there was a state.
        open(parentWindow, parentForm, languageId,
             [](const std::function<void(kav::api::LibraryState&)>& f) { return Library().WithState(f); });
    });
}
void CloseMFCMonitor(void) {
    Run([] {
        if (const auto& close = kav::api::RegisteredWindows().closeMfcMonitor) close();
    });
}
// Closes the monitor window only, exactly as CloseMFCMonitor does; windows opened by Led_Config
// and QIV_Control are not touched.
void CloseAllForm(void) {
    Run([] {
        if (const auto& close = kav::api::RegisteredWindows().closeMfcMonitor) close();
    });
}

// The second argument has no name and is not forwarded, so its value has no effect on the search.
int32_t Send_SearchController(char* reserved, int32_t, int32_t* mode, int32_t* vsm) {
    return Answer([&] { return Library().SendSearchController(reserved, mode, vsm); });
}
int32_t Send_Txc_SearchController(int32_t force, int32_t* vsm) {
    return Answer([&] { return Library().SendTxcSearchController(force, vsm); });
}
int32_t Send_Nic_SearchController(int32_t force) {
    return Answer([&] { return Library().SendNicSearchController(force); });
}
// The serial port comes back as char text and the adapter as char16_t text, each with its own
// capacity and length. Pointers and capacities are handed on as given, without a check at this
// level.
int32_t GetTxcInfo(int32_t* mode, char* serialPort, int32_t serialPortCapacity, int32_t* serialPortLength,
                   char16_t* adapter, int32_t adapterCapacity, int32_t* adapterLength) {
    return Answer([&] {
        return Library().GetTxcInfo(mode, serialPort, serialPortCapacity, serialPortLength, adapter,
                                    adapterCapacity, adapterLength);
    });
}
int32_t GetScreen_Parameters_ModifyStatus(void) {
    return Answer([] { return Library().GetScreenParametersModifyStatus(); });
}
int32_t SetScreen_Parameters_Flash(void) {
    return Answer([] { return Library().SetScreenParametersFlash(); });
}
int32_t Show_Temperature(int32_t sensor, char* celsius, int32_t celsiusCapacity, int32_t* celsiusLength,
                         char* fahrenheit, int32_t fahrenheitCapacity, int32_t* fahrenheitLength) {
    return Answer([&] {
        return Library().ShowTemperature(sensor, celsius, celsiusCapacity, celsiusLength, fahrenheit,
                                         fahrenheitCapacity, fahrenheitLength);
    });
}
int32_t Show_Humidity(int32_t sensor, char* reading, int32_t readingCapacity, int32_t* readingLength) {
    return Answer([&] { return Library().ShowHumidity(sensor, reading, readingCapacity, readingLength); });
}

int32_t Send_SwitchStatus(int32_t on) {
    return Answer([&] { return Library().SendSwitchStatus(on); });
}
int32_t Send_ScreenLock(int32_t lock) {
    return Answer([&] { return Library().SendScreenLock(lock); });
}
// Makes the same library call as Send_SwitchStatus and does not invert the argument, so a given
// number requests the same state through either export.
int32_t Send_Current_BlackStatus(int32_t on) {
    return Answer([&] { return Library().SendSwitchStatus(on); });
}
int32_t Send_Current_BrightLevel(int32_t level) {
    return Answer([&] { return Library().SendCurrentBrightLevel(level); });
}
int32_t Send_Brightness(void) {
    return Answer([] { return Library().SendBrightness(); });
}
int32_t Send_CurrentTime(void) {
    return Answer([] { return Library().SendCurrentTime(); });
}
int32_t Send_TimerSwitch(int32_t enable) {
    return Answer([&] { return Library().SendTimerSwitch(enable); });
}
int32_t SetTxcOutputOffset(int32_t x, int32_t y) {
    return Answer([&] { return Library().SetTxcOutputOffset(x, y); });
}

int32_t Set_Txc_BrightSetMode(int32_t mode) {
    return Answer([&] { return Library().SetTxcBrightSetMode(mode); });
}
// There is no output parameter, so the returned number is all the host gets; after an exception
// that number is TUNORA_REFUSED. Get_BrightMode works the same way.
int32_t Get_Txc_BrightSetMode(void) {
    return Answer([] { return Library().GetTxcBrightSetMode(); });
}
int32_t Set_BrightMode(int32_t mode) {
    return Answer([&] { return Library().SetBrightMode(mode); });
}
int32_t Get_BrightMode(void) {
    return Answer([] { return Library().GetBrightMode(); });
}
int32_t Set_Manual_BrightLevel(int32_t level) {
    return Answer([&] { return Library().SetManualBrightLevel(level); });
}
int32_t Get_Manual_BrightLevel(int32_t* level) {
    return Answer([&] { return Library().GetManualBrightLevel(level); });
}
int32_t Set_Auto_BrightLevels(const char* levels) {
    return Answer([&] { return Library().SetAutoBrightLevels(levels); });
}
int32_t Get_Auto_BrightLevels(char* levels, int32_t capacity, int32_t* length) {
    return Answer([&] { return Library().GetAutoBrightLevels(levels, capacity, length); });
}

int32_t Add_TimerBright(int32_t hour, int32_t minute, int32_t level) {
    return Answer([&] { return Library().AddTimerBright(hour, minute, level); });
}
int32_t Clear_TimerBright(void) {
    return Answer([] { return Library().ClearTimerBright(); });
}
// The count shares the return value with the status codes: a host must compare it with
// TUNORA_REFUSED before using it as a loop limit.
int32_t Get_TimerBright_Count(void) {
    return Answer([] { return Library().GetTimerBrightCount(); });
}
int32_t Get_SelectTimerBright(int32_t index, int32_t* hour, int32_t* minute, int32_t* level) {
    return Answer([&] { return Library().GetSelectTimerBright(index, hour, minute, level); });
}
// All four arguments have the same type, so the compiler cannot notice a swapped pair. On at 08:30
// and off at 22:15 is passed as 8, 30, 22, 15, and Get_SelectTimerSwitch lists its outputs in the
// same order.
int32_t Add_TimerSwitch(int32_t onHour, int32_t onMinute, int32_t offHour, int32_t offMinute) {
    return Answer([&] { return Library().AddTimerSwitch(onHour, onMinute, offHour, offMinute); });
}
int32_t Clear_TimerSwitch(void) {
    return Answer([] { return Library().ClearTimerSwitch(); });
}
int32_t Get_TimerSwitch_Count(void) {
    return Answer([] { return Library().GetTimerSwitchCount(); });
}
int32_t Get_SelectTimerSwitch(int32_t index, int32_t* onHour, int32_t* onMinute, int32_t* offHour,
                              int32_t* offMinute) {
    return Answer(
        [&] { return Library().GetSelectTimerSwitch(index, onHour, onMinute, offHour, offMinute); });
}

}  // extern "C"
