// A stand-in for the configuration library, built from the boundary header: every export records its
// call and answers a scripted result, and test-only exports script it and fire the host's callbacks.
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "config/api/include/tunora.h"

namespace {

// A scripted sensor answer. The texts are handed out only while state is 1; a humidity reading
// leaves second empty.
struct Reading {
    std::int32_t state = 0;
    std::string first;
    std::string second;
};

// All that the double remembers: the calls made, the results to give, the link and sensor values,
// and the callbacks received from the host. Tests write the scripted part through the TunoraDouble
// exports, and the library exports read it.
struct DoubleState {
    std::mutex mutex;
    // Calls in the order they were made, each as a name with its arguments in brackets, until
    // TunoraDouble_TakeCalls empties the list.
    std::vector<std::string> calls;
    // Results by export name. A name without an entry answers 0, so a test scripts only the
    // results it wants to differ.
    std::map<std::string, std::int32_t> results;
    std::int32_t txcMode = 0;
    std::string txcPort;
    std::u16string txcAdapter;
    std::int32_t vsm = 0;
    Reading temperature[2];
    Reading humidity[2];
    // The callbacks are null until InitResource stores them, so a notification can be fired only
    // after that call.
    TunoraLinkUseCallback linkUse = nullptr;
    TunoraUnusedCallback unused2 = nullptr;
    TunoraUnusedCallback unused3 = nullptr;
    TunoraConnectStateCallback connectState = nullptr;
    TunoraFrameRateCallback frameRate = nullptr;
};

// The state is created on first use and shared by all exports of this loaded library. It lasts
// from one operation to the next, which is why tests empty the call list.
DoubleState& State() {
    static DoubleState state;
    return state;
}

// Adds the call to the list and returns the result scripted for that name, or 0. Two arguments
// give an entry such as "SetTxcOutputOffset(3,4)". It takes the mutex itself, and std::mutex
// cannot be locked twice by one thread, so a caller must not hold it.
std::int32_t Record(const std::string& name, const std::string& args = "") {
    DoubleState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back(name + "(" + args + ")");
    // Uses find and not the index operator, which would add an entry for each name asked for.
    auto found = state.results.find(name);
    return found == state.results.end() ? 0 : found->second;
}

// Joins numbers with commas and no spaces: {7, 15, 50} becomes "7,15,50". The values are 64 bits
// wide so that a window value fits beside the 32-bit arguments.
std::string Args(std::initializer_list<std::int64_t> values) {
    std::string text;
    for (std::int64_t value : values) {
        if (!text.empty()) text += ",";
        text += std::to_string(value);
    }
    return text;
}

// Copies as much of the text as fits and reports the number of characters copied, without adding a
// terminator, so the reader must go by the length. A text of five characters with a capacity of
// three gives three and a length of 3.
template <class Char>
void CopyOut(const std::basic_string<Char>& text, Char* buffer, std::int32_t capacity, std::int32_t* length) {
    const std::int32_t count = std::min<std::int32_t>(static_cast<std::int32_t>(text.size()), capacity);
    // The capacity counts characters, while memcpy counts bytes. The factor matters for the
    // adapter name, whose characters are wider than one byte.
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(count) * sizeof(Char));
    *length = count;
}

}  // namespace

extern "C" {

// ---- test control ----
TUNORA_EXPORT void TunoraDouble_SetResult(const char* name, std::int32_t result) {
    // The result stays in force for each later call of that export until it is set again.
    std::lock_guard lock(State().mutex);
    State().results[name] = result;
}

// Returns all recorded calls as one text with a line break after each, and its length. The list is
// emptied before the copy, so calls that do not fit in the buffer are gone.
TUNORA_EXPORT std::int32_t TunoraDouble_TakeCalls(char* buffer, std::int32_t capacity) {
    std::lock_guard lock(State().mutex);
    std::string joined;
    for (const std::string& call : State().calls)
        joined += call + "\n";
    State().calls.clear();
    std::int32_t length = 0;
    CopyOut(joined, buffer, capacity, &length);
    return length;
}

// Both texts are copied into the state, so the caller's buffers can go away afterwards. Neither
// pointer may be null, as a string cannot be assigned from one.
TUNORA_EXPORT void TunoraDouble_SetTxcInfo(std::int32_t mode, const char* port, const char16_t* adapter) {
    std::lock_guard lock(State().mutex);
    State().txcMode = mode;
    State().txcPort = port;
    State().txcAdapter = adapter;
}

TUNORA_EXPORT void TunoraDouble_SetVsm(std::int32_t vsm) {
    State().vsm = vsm;
}

TUNORA_EXPORT void TunoraDouble_SetTemperature(std::int32_t sensor, std::int32_t state, const char* celsius,
                                               const char* fahrenheit) {
    // The sensor number is used directly as an index into an array of two, so it must be 0 or 1.
    State().temperature[sensor] = {state, celsius, fahrenheit};
}

TUNORA_EXPORT void TunoraDouble_SetHumidity(std::int32_t sensor, std::int32_t state, const char* value) {
    State().humidity[sensor] = {state, value, ""};
}

// Plays the library's part in the link callback and returns the host's answer. The mutex is not
// held during the callback, so the host may call exports that record themselves.
TUNORA_EXPORT std::int32_t TunoraDouble_NotifyLinkUse(std::int32_t phase, std::int32_t flag,
                                                      std::int32_t mode, const char16_t* adapter) {
    std::u16string copy(TUNORA_TEXT_BUFFER_SIZE, u'\0');  // the library hands over its own buffer
    const std::u16string name = adapter;
    // Overwrites the start of the zero-filled buffer and keeps its size. For "enp3s0" the host
    // gets a length of 6 and zeros behind the name.
    copy.replace(0, name.size(), name);
    return State().linkUse(phase, flag, mode, copy.data(), static_cast<std::int32_t>(name.size()));
}

TUNORA_EXPORT void TunoraDouble_NotifyConnectState(std::int32_t state) {
    // Calls straight through the stored pointer, so InitResource must have supplied it first.
    State().connectState(state);
}
TUNORA_EXPORT void TunoraDouble_NotifyFrameRate(std::int32_t rate) {
    State().frameRate(rate);
}

// Answers 1 when both are null, which is also the case before InitResource. It says something
// about the host only after that call.
TUNORA_EXPORT std::int32_t TunoraDouble_UnusedCallbacksAreNull() {
    return State().unused2 == nullptr && State().unused3 == nullptr ? 1 : 0;
}

// ---- exports ----
void SyncApp(uintptr_t applicationWindow) {
    // The window value becomes part of the entry, so a test can see it arrive, as in
    // "SyncApp(4711)".
    Record("SyncApp", Args({static_cast<std::int64_t>(applicationWindow)}));
}

void InitResource(TunoraLinkUseCallback linkUse, TunoraUnusedCallback unused2, TunoraUnusedCallback unused3,
                  TunoraConnectStateCallback connectState, TunoraFrameRateCallback frameRate) {
    // Recorded without arguments, since the callbacks are addresses that differ from run to run.
    // They are kept in the state instead.
    Record("InitResource");
    DoubleState& state = State();
    state.linkUse = linkUse;
    state.unused2 = unused2;
    state.unused3 = unused3;
    state.connectState = connectState;
    state.frameRate = frameRate;
}

void Led_Config(std::int32_t languageId) {
    Record("Led_Config", Args({languageId}));
}
void QIV_Control(std::int32_t languageId, std::int32_t txToQiv) {
    Record("QIV_Control", Args({languageId, txToQiv}));
}
void Led_MFCMonitor(uintptr_t, uintptr_t, std::int32_t) {
    Record("Led_MFCMonitor");
}
void CloseMFCMonitor(void) {
    Record("CloseMFCMonitor");
}
void CloseAllForm(void) {
    Record("CloseAllForm");
}

std::int32_t Send_SearchController(char*, std::int32_t, std::int32_t*, std::int32_t*) {
    // Writes none of the output arguments, so a caller finds in them what it put there.
    return Record("Send_SearchController");
}
std::int32_t Send_Txc_SearchController(std::int32_t force, std::int32_t* vsm) {
    *vsm = State().vsm;
    // The VSM value has been written by now whatever result is scripted, so a failed search
    // delivers it too. Ignoring it on failure is up to the caller.
    return Record("Send_Txc_SearchController", Args({force}));
}
std::int32_t Send_Nic_SearchController(std::int32_t force) {
    return Record("Send_Nic_SearchController", Args({force}));
}

// Reports the scripted mode and one text, the adapter name in network adapter mode and the serial
// port in any other. It returns 0 even if a result was scripted for its name.
std::int32_t GetTxcInfo(std::int32_t* mode, char* serialPort, std::int32_t serialPortCapacity,
                        std::int32_t* serialPortLength, char16_t* adapter, std::int32_t adapterCapacity,
                        std::int32_t* adapterLength) {
    Record("GetTxcInfo");
    DoubleState& state = State();
    *mode = state.txcMode;
    // Only the chosen text and its length are written. The other pair is left alone, so a caller
    // must give it a starting value or read by mode.
    if (state.txcMode == TUNORA_MODE_NETWORK_ADAPTER) {
        CopyOut(state.txcAdapter, adapter, adapterCapacity, adapterLength);
    } else {
        CopyOut(state.txcPort, serialPort, serialPortCapacity, serialPortLength);
    }
    return 0;
}

std::int32_t GetScreen_Parameters_ModifyStatus(void) {
    return Record("GetScreen_Parameters_ModifyStatus");
}
std::int32_t SetScreen_Parameters_Flash(void) {
    return Record("SetScreen_Parameters_Flash");
}

std::int32_t Show_Temperature(std::int32_t sensor, char* celsius, std::int32_t celsiusCapacity,
                              std::int32_t* celsiusLength, char* fahrenheit, std::int32_t fahrenheitCapacity,
                              std::int32_t* fahrenheitLength) {
    Record("Show_Temperature", Args({sensor}));
    // Sensor 0 reads the first entry and any other number the second, so the index stays within
    // the array.
    const Reading& reading = State().temperature[sensor == 0 ? 0 : 1];
    *celsiusLength = 0;
    *fahrenheitLength = 0;
    // Both lengths were set to 0 first, so without a reading the caller sees empty texts and the
    // buffers are not touched.
    if (reading.state == 1) {
        CopyOut(reading.first, celsius, celsiusCapacity, celsiusLength);
        CopyOut(reading.second, fahrenheit, fahrenheitCapacity, fahrenheitLength);
    }
    // The answer is the state of the reading; a result scripted under this name has no effect.
    return reading.state;
}

std::int32_t Show_Humidity(std::int32_t sensor, char* buffer, std::int32_t capacity, std::int32_t* length) {
    Record("Show_Humidity", Args({sensor}));
    const Reading& reading = State().humidity[sensor == 0 ? 0 : 1];
    *length = 0;
    if (reading.state == 1) CopyOut(reading.first, buffer, capacity, length);
    // As with the temperature, the reading's state is returned and not a scripted result.
    return reading.state;
}

std::int32_t Send_SwitchStatus(std::int32_t on) {
    return Record("Send_SwitchStatus", Args({on}));
}
std::int32_t Send_ScreenLock(std::int32_t lock) {
    return Record("Send_ScreenLock", Args({lock}));
}
std::int32_t Send_Current_BlackStatus(std::int32_t on) {
    return Record("Send_Current_BlackStatus", Args({on}));
}
std::int32_t Send_Current_BrightLevel(std::int32_t level) {
    return Record("Send_Current_BrightLevel", Args({level}));
}
std::int32_t Send_Brightness(void) {
    return Record("Send_Brightness");
}
std::int32_t Send_CurrentTime(void) {
    return Record("Send_CurrentTime");
}
std::int32_t Send_TimerSwitch(std::int32_t enable) {
    return Record("Send_TimerSwitch", Args({enable}));
}
std::int32_t SetTxcOutputOffset(std::int32_t x, std::int32_t y) {
    return Record("SetTxcOutputOffset", Args({x, y}));
}
std::int32_t Set_Txc_BrightSetMode(std::int32_t mode) {
    return Record("Set_Txc_BrightSetMode", Args({mode}));
}
std::int32_t Get_Txc_BrightSetMode(void) {
    return Record("Get_Txc_BrightSetMode");
}
std::int32_t Set_BrightMode(std::int32_t mode) {
    return Record("Set_BrightMode", Args({mode}));
}
std::int32_t Get_BrightMode(void) {
    return Record("Get_BrightMode");
}
std::int32_t Set_Manual_BrightLevel(std::int32_t level) {
    return Record("Set_Manual_BrightLevel", Args({level}));
}
std::int32_t Get_Manual_BrightLevel(std::int32_t* level) {
    *level = 0;
    return Record("Get_Manual_BrightLevel");
}
std::int32_t Set_Auto_BrightLevels(const char* levels) {
    // The list is recorded as the text it arrives in, so a test also checks its commas and order.
    // It must not be null.
    return Record("Set_Auto_BrightLevels", levels);
}
std::int32_t Get_Auto_BrightLevels(char*, std::int32_t, std::int32_t* length) {
    *length = 0;
    // An empty list is reported through the length alone; the buffer is not written.
    return Record("Get_Auto_BrightLevels");
}
// Like the library, refuses times other than on the hour or half hour.
std::int32_t Add_TimerBright(std::int32_t hour, std::int32_t minute, std::int32_t level) {
    // Recorded before the check, so a refused time still appears among the calls. 7:15 with level
    // 50 is recorded and refused, while 8:30 with level 100 gets the scripted result.
    const std::int32_t result = Record("Add_TimerBright", Args({hour, minute, level}));
    return (hour > 23 || (minute != 0 && minute != 30) || level > 255) ? TUNORA_REFUSED : result;
}
std::int32_t Clear_TimerBright(void) {
    return Record("Clear_TimerBright");
}
std::int32_t Get_TimerBright_Count(void) {
    return Record("Get_TimerBright_Count");
}
std::int32_t Get_SelectTimerBright(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*) {
    // The slot number is not recorded and no output is written, so the caller's values stay as
    // they were.
    return Record("Get_SelectTimerBright");
}
std::int32_t Add_TimerSwitch(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    return Record("Add_TimerSwitch", Args({a, b, c, d}));
}
std::int32_t Clear_TimerSwitch(void) {
    return Record("Clear_TimerSwitch");
}
std::int32_t Get_TimerSwitch_Count(void) {
    return Record("Get_TimerSwitch_Count");
}
std::int32_t Get_SelectTimerSwitch(std::int32_t, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*) {
    // As with the brightness slots, only the name is recorded and the four outputs keep their
    // values.
    return Record("Get_SelectTimerSwitch");
}

}  // extern "C"
