/*
 * Carries out the library's calls on one shared state guarded by one lock. A typical method takes
 * the lock, answers TUNORA_REFUSED when there is no state, checks its arguments, and then reads or
 * edits the configuration held there. Setters finish in SaveAndAnswer, so a change goes to the
 * file within the same call. Sends hand an operation from the environment to RunGuardedSend, and
 * searches go to the functions of controller_search. InitResource must come first and Unload ends
 * the cycle. The mutex is not recursive, so code that already holds it must not call another
 * locking method.
 */
#include "config/api/config_library.h"

#include <array>
#include <charconv>
#include <exception>
#include <string>

#include <QString>

#include <spdlog/spdlog.h>

#include "config/api/controller_search.h"
#include "config/api/guarded_send.h"
#include "config/api/text_out.h"
#include "config/model/common/numbers.h"
#include "config/model/mfc_settings/sensor_conversions.h"
#include "config/model/screenfile/screen_list_json.h"
#include "platform/win/gettext.h"

namespace kav::api {
namespace {

// MCU data kinds of the send-to-all operation.
constexpr std::uint8_t kMcuClock = 1;
constexpr std::uint8_t kMcuTimerSwitch = 2;
constexpr std::uint8_t kMcuBrightness = 3;
constexpr std::uint8_t kMcuTimerSwitchOff = 255;

// The brightness levels a receiving card takes at once; the register gets level x 16 - 1, so a level
// outside this range would wrap to full brightness (0 gives 0xFF) or to some other wrong value.
constexpr std::int32_t kLowestBrightLevel = 1;
constexpr std::int32_t kHighestBrightLevel = 16;

// A reading with one decimal ("25.0").
std::string OneDecimal(double value) {
    // std::to_chars ignores the locale, so the decimal separator is a point whatever language the
    // host runs in. It writes no terminating zero, which is why the string is built from the start
    // and end pointers.
    std::array<char, 64> text{};
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
    // A value too long for the 64 characters gives an empty string instead of a cut-off number.
    return written.ec == std::errc{} ? std::string(text.data(), written.ptr) : std::string();
}

// Taking const void* lets one call check pointers of different types, such as char*, char16_t* and
// int32_t* together in GetTxcInfo.
bool NullAmong(std::initializer_list<const void*> pointers) {
    for (const void* pointer : pointers)
        if (pointer == nullptr) return true;
    return false;
}

}  // namespace

ConfigLibrary::~ConfigLibrary() {
    Unload();
}

// Needs no state, so the host may pass its window before InitResource. Unload leaves the stored
// value in place.
void ConfigLibrary::SyncApp(std::uintptr_t applicationWindow) {
    std::lock_guard lock(mutex_);
    applicationWindow_ = applicationWindow;
}

std::uintptr_t ConfigLibrary::ApplicationWindow() const {
    std::lock_guard lock(mutex_);
    return applicationWindow_;
}

// The state is created last, after the callbacks and the text catalog are in place, so code that
// runs during creation finds both ready. Initialised turns true only once CreateLibraryState has
// returned.
void ConfigLibrary::InitResource(const cfg::THostCallbacks& callbacks, LibraryEnvironment environment) {
    std::lock_guard lock(mutex_);
    if (state_) return;
    // The argument is const, so the two unused positions are cleared in a local copy before it is
    // handed on.
    cfg::THostCallbacks stored = callbacks;
    // Positions 2 and 3 are not used by this system.
    stored.unused2 = nullptr;
    stored.unused3 = nullptr;
    cfg::SetHostCallbacks(stored);
    // The windows' texts come from the library's own catalog, in the host's language.
    win::AddTranslationDomain(kLibraryTextDomain, win::CatalogFolder());
    state_ = CreateLibraryState(std::move(environment));
}

bool ConfigLibrary::Initialised() const {
    std::lock_guard lock(mutex_);
    return state_ != nullptr;
}

// The state goes first and the callbacks after it, so the host's functions are still registered
// while the state is being freed. Without a state the call returns before it touches the
// callbacks, so the destructor may follow an explicit Unload.
void ConfigLibrary::Unload() {
    std::lock_guard lock(mutex_);
    if (!state_) return;
    FreeLibraryState(std::move(state_));
    cfg::SetHostCallbacks({});
}

// Expects the caller to hold the lock and to have checked state_, since it does neither itself.
// The new value is already in memory at this point; a failed save changes the answer but does not
// roll that value back.
std::int32_t ConfigLibrary::SaveAndAnswer() {
    return state_->SaveConfiguration() ? TUNORA_DONE : TUNORA_REFUSED;
}

// ---- screen control ----

std::int32_t ConfigLibrary::SendSwitchStatus(std::int32_t on) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // Only the low byte of `on` is passed: 1 stays 1, while 256 becomes 0. The operation also gets
    // a pointer into the state, and the lock held during the call keeps Unload from freeing what
    // it points to.
    return RunGuardedSend(*state_, state_->environment.operations.SendSwitchStatus,
                          {on & 0xFF, {}, &state_->mfcConfig}, FailureCodes::SendError);
}

std::int32_t ConfigLibrary::SendScreenLock(std::int32_t lockState) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    return RunGuardedSend(*state_, state_->environment.operations.SendScreenLock, {lockState, {}},
                          FailureCodes::SendError);
}

std::int32_t ConfigLibrary::SendCurrentBrightLevel(std::int32_t level) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // Checked before conversion because the result has to fit one byte. Level 1 gives 15 and level
    // 16 gives 255, but level 17 would give 271, whose low byte is 15 again, the value of level 1.
    if (level < kLowestBrightLevel || level > kHighestBrightLevel) {
        spdlog::warn("brightness level {} refused: levels run from {} to {}", level, kLowestBrightLevel,
                     kHighestBrightLevel);
        return TUNORA_REFUSED;
    }
    return RunGuardedSend(*state_, state_->environment.operations.SendBrightLevel,
                          {cfg::BrightLevelToValue(level), {}}, FailureCodes::SendError);
}

std::int32_t ConfigLibrary::SendMcuData(std::uint8_t dataType) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // The operation receives no arguments; the kind travels in the configuration object instead.
    // It must therefore be set before the send and under the same lock, or two threads could send
    // each other's kind. The field keeps this value afterwards.
    state_->tx->MCU_Data_Type = dataType;
    return RunGuardedSend(*state_, state_->environment.operations.SendMcuDataToAll, {},
                          FailureCodes::WithSupport);
}

// Takes no lock of its own, like the two methods after it: SendMcuData locks, and locking twice on
// one thread would hang.
std::int32_t ConfigLibrary::SendBrightness() {
    return SendMcuData(kMcuBrightness);
}

std::int32_t ConfigLibrary::SendCurrentTime() {
    return SendMcuData(kMcuClock);
}

std::int32_t ConfigLibrary::SendTimerSwitch(std::int32_t enable) {
    // Only exactly 1 selects the timer list; 0, 2 or a negative number sends the off kind, 255.
    return SendMcuData(enable == 1 ? kMcuTimerSwitch : kMcuTimerSwitchOff);
}

std::int32_t ConfigLibrary::SetTxcOutputOffset(std::int32_t, std::int32_t) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    state_->link->SendResult = cfg::seOK;
    return TUNORA_DONE;
}

// ---- brightness settings ----

std::int32_t ConfigLibrary::SetTxcBrightSetMode(std::int32_t mode) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // The mode is stored as given, with no range check, and GetTxcBrightSetMode returns it in
    // place of a status code.
    state_->tx->BrightSetMode = mode;
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::GetTxcBrightSetMode() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    return state_->tx->BrightSetMode;
}

std::int32_t ConfigLibrary::SetBrightMode(std::int32_t mode) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // Any number other than 1 and 2 selects manual mode, so an unknown mode is accepted and saved
    // as manual, not refused.
    state_->tx->AdjustBrightMode = mode == 1   ? cfg::Brightness_Timer
                                   : mode == 2 ? cfg::Brightness_Auto
                                               : cfg::Brightness_Manual;
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::GetBrightMode() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    return static_cast<std::int32_t>(state_->tx->AdjustBrightMode);
}

std::int32_t ConfigLibrary::SetManualBrightLevel(std::int32_t level) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // Levels above 16 are stored as 16, so 20 is kept as 16 and the call still goes on to save.
    state_->tx->BrightLevel = level > 16 ? 16 : static_cast<std::uint8_t>(level & 0xFF);
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::GetManualBrightLevel(std::int32_t* level) {
    std::lock_guard lock(mutex_);
    if (!state_ || level == nullptr) return TUNORA_REFUSED;
    *level = state_->tx->BrightLevel;
    return TUNORA_DONE;
}

std::int32_t ConfigLibrary::SetAutoBrightLevels(const char* levels) {
    std::lock_guard lock(mutex_);
    // The length is measured before the state check, and a negative result refuses the call before
    // the text is read. The text is then stored with this explicit length.
    const std::int32_t length = BoundedLength(levels);
    if (!state_ || length < 0) return TUNORA_REFUSED;
    state_->tx->BrightLevels.assign(levels, static_cast<std::size_t>(length));
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::GetAutoBrightLevels(char* levels, std::int32_t capacity, std::int32_t* length) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // CopyOut gets the buffer, its capacity and the length pointer unchecked, and its result is
    // the answer of the call.
    return CopyOut<char>(state_->tx->BrightLevels, levels, capacity, length);
}

// ---- timer lists ----

std::int32_t ConfigLibrary::AddTimerBright(std::int32_t hour, std::int32_t minute, std::int32_t level) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // Negative values are refused too: stored as bytes they would become other times.
    if (hour < 0 || hour > 23 || (minute != 0 && minute != 30) || level < 0 || level > 255) {
        return TUNORA_REFUSED;
    }
    cfg::TTx& tx = *state_->tx;
    for (std::int32_t i = 0; i < tx.TimerBrightCount(); ++i) {
        const cfg::TTimerBright& entry = tx.GetTimerBright(i);
        // Only the time decides what counts as a duplicate. With 8:30 at level 100 in the list,
        // adding 8:30 at level 200 answers TUNORA_EXISTS and the level stays 100; to change it,
        // the list has to be cleared and filled again.
        if (entry.Hour == hour && entry.Minute == minute) return TUNORA_EXISTS;
    }
    auto entry = std::make_unique<cfg::TTimerBright>();
    entry->Hour = static_cast<std::uint8_t>(hour);
    entry->Minute = static_cast<std::uint8_t>(minute);
    entry->BrightLevel = static_cast<std::uint8_t>(level);
    // Ownership of the entry passes to the configuration here, so `entry` must not be used after
    // this line.
    tx.AddTimerBright(std::move(entry));
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::ClearTimerBright() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    state_->tx->TimerBrightClear();
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::GetTimerBrightCount() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // The answer is the count itself; GetSelectTimerBright accepts indexes from 0 to one less than
    // this.
    return state_->tx->TimerBrightCount();
}

std::int32_t ConfigLibrary::GetSelectTimerBright(std::int32_t index, std::int32_t* hour, std::int32_t* minute,
                                                 std::int32_t* level) {
    std::lock_guard lock(mutex_);
    if (!state_ || NullAmong({hour, minute, level})) return TUNORA_REFUSED;
    const cfg::TTx& tx = *state_->tx;
    // The index is checked before the first output is written, so a refused call leaves the
    // caller's three values as they were.
    if (index < 0 || index >= tx.TimerBrightCount()) return TUNORA_REFUSED;
    const cfg::TTimerBright& entry = tx.GetTimerBright(index);
    *hour = entry.Hour;
    *minute = entry.Minute;
    *level = entry.BrightLevel;
    return TUNORA_DONE;
}

std::int32_t ConfigLibrary::AddTimerSwitch(std::int32_t onHour, std::int32_t onMinute, std::int32_t offHour,
                                           std::int32_t offMinute) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    const auto outOfRange = [](std::int32_t value, std::int32_t highest) {
        return value < 0 || value > highest;
    };
    // Unlike brightness entries, which allow only minutes 0 and 30, switch entries accept each
    // minute from 0 to 59. The two times are not compared, so an off time earlier than the on
    // time, such as on 20:00 and off 6:00, is accepted.
    if (outOfRange(onHour, 23) || outOfRange(offHour, 23) || outOfRange(onMinute, 59) ||
        outOfRange(offMinute, 59)) {
        return TUNORA_REFUSED;
    }
    cfg::TTx& tx = *state_->tx;
    for (std::int32_t i = 0; i < tx.TimerSwitchCount(); ++i) {
        const cfg::TTimerSwitch& entry = tx.GetTimerSwitch(i);
        // A duplicate must match in all four numbers: 8:00 to 18:00 and 8:00 to 20:00 can both be
        // in the list.
        if (entry.ON_Hour == onHour && entry.ON_Minute == onMinute && entry.OFF_Hour == offHour &&
            entry.OFF_Minute == offMinute) {
            return TUNORA_EXISTS;
        }
    }
    auto entry = std::make_unique<cfg::TTimerSwitch>();
    entry->ON_Hour = static_cast<std::uint8_t>(onHour);
    entry->ON_Minute = static_cast<std::uint8_t>(onMinute);
    entry->OFF_Hour = static_cast<std::uint8_t>(offHour);
    entry->OFF_Minute = static_cast<std::uint8_t>(offMinute);
    tx.AddTimerSwitch(std::move(entry));
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::ClearTimerSwitch() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    state_->tx->TimerSwitchClear();
    return SaveAndAnswer();
}

std::int32_t ConfigLibrary::GetTimerSwitchCount() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    return state_->tx->TimerSwitchCount();
}

std::int32_t ConfigLibrary::GetSelectTimerSwitch(std::int32_t index, std::int32_t* onHour,
                                                 std::int32_t* onMinute, std::int32_t* offHour,
                                                 std::int32_t* offMinute) {
    std::lock_guard lock(mutex_);
    if (!state_ || NullAmong({onHour, onMinute, offHour, offMinute})) return TUNORA_REFUSED;
    const cfg::TTx& tx = *state_->tx;
    // With two entries, indexes 0 and 1 are valid, and 2 or -1 is refused with the outputs
    // untouched.
    if (index < 0 || index >= tx.TimerSwitchCount()) return TUNORA_REFUSED;
    const cfg::TTimerSwitch& entry = tx.GetTimerSwitch(index);
    *onHour = entry.ON_Hour;
    *onMinute = entry.ON_Minute;
    *offHour = entry.OFF_Hour;
    *offMinute = entry.OFF_Minute;
    return TUNORA_DONE;
}

// ---- search and information ----

std::int32_t ConfigLibrary::SendSearchController(char* reserved, std::int32_t* mode, std::int32_t* vsm) {
    std::lock_guard lock(mutex_);
    if (!state_ || NullAmong({mode, vsm})) return TUNORA_REFUSED;
    // The reserved buffer is optional, so it is left out of the null check. When given, it needs
    // room for one character and becomes an empty string.
    if (reserved != nullptr) *reserved = 0;
    // The search may ask the user a question while the lock is held, so calls from other threads
    // wait until it is answered.
    return SearchController(*state_, *mode, *vsm);
}

std::int32_t ConfigLibrary::SendTxcSearchController(std::int32_t force, std::int32_t* vsm) {
    std::lock_guard lock(mutex_);
    if (!state_ || vsm == nullptr) return TUNORA_REFUSED;
    return SearchSendDevice(*state_, force, *vsm);
}

std::int32_t ConfigLibrary::SendNicSearchController(std::int32_t force) {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    return SearchReceiverCards(*state_, force);
}

std::int32_t ConfigLibrary::GetTxcInfo(std::int32_t* mode, char* serialPort, std::int32_t serialPortCapacity,
                                       std::int32_t* serialPortLength, char16_t* adapter,
                                       std::int32_t adapterCapacity, std::int32_t* adapterLength) {
    std::lock_guard lock(mutex_);
    // Both text outputs are required even though one call fills just one of them: the adapter in
    // Nic_Mode, the serial port otherwise. The mode tells the caller which one to read.
    if (!state_ || NullAmong({mode, serialPort, serialPortLength, adapter, adapterLength}))
        return TUNORA_REFUSED;
    const LibraryState& s = *state_;
    const cfg::TTx& tx = *s.tx;
    *mode = tx.Tx_Mode;
    // Nic_Ord counts from 0. With two wired adapters, 1 names the second, while 2 is past the end
    // and falls back to the link's adapter.
    if (tx.Tx_Mode == cfg::Nic_Mode) {
        // The adapter the configuration names; the link's own when that position lists none.
        const std::string id = tx.Nic_Ord < s.wiredAdapters.size() ? s.wiredAdapters[tx.Nic_Ord].AdapterID
                                                                   : s.link->tagPcap.AdapterID;
        // The adapter leaves as UTF-16, unlike the port name, so the UTF-8 id is converted before
        // it is copied out.
        const std::u16string wide = QString::fromStdString(id).toStdU16String();
        return CopyOut<char16_t>(wide, adapter, adapterCapacity, adapterLength);
    }
    // The send card's port, also in the video-processor mode; the link's when the number names no
    // listed port.
    std::string port = s.comPorts ? cfg::SerialPortName(tx.SerialPort, *s.comPorts) : std::string();
    if (port.empty()) port = s.link->tagSerialPort.szComPort;
    return CopyOut<char>(port, serialPort, serialPortCapacity, serialPortLength);
}

std::int32_t ConfigLibrary::GetScreenParametersModifyStatus() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // One flagged block is enough to answer 0; the answer is 1 only when no block is flagged.
    for (bool written : state_->blockWritten.Snapshot())
        if (written) return 0;
    return 1;
}

std::int32_t ConfigLibrary::SetScreenParametersFlash() {
    std::lock_guard lock(mutex_);
    if (!state_) return TUNORA_REFUSED;
    // Passes on the same block flags that GetScreenParametersModifyStatus reads, as a snapshot
    // taken at the moment of the call. This method does not reset them itself.
    return RunGuardedSend(*state_, state_->environment.operations.SaveRxcParamsToFlash,
                          {0, state_->blockWritten.Snapshot()}, FailureCodes::SendError);
}

std::int32_t ConfigLibrary::ShowTemperature(std::int32_t sensor, char* celsius, std::int32_t celsiusCapacity,
                                            std::int32_t* celsiusLength, char* fahrenheit,
                                            std::int32_t fahrenheitCapacity, std::int32_t* fahrenheitLength) {
    std::lock_guard lock(mutex_);
    if (!state_ || NullAmong({celsius, celsiusLength, fahrenheit, fahrenheitLength})) return TUNORA_REFUSED;
    // Sensor 0 selects the first reading and every other number the second, so 5 or -1 cannot
    // index outside the pair.
    const SensorReading reading = state_->sensors.temperature[sensor == 0 ? 0 : 1];
    *celsiusLength = 0;
    *fahrenheitLength = 0;
    // Only state 1 comes with a value. Other states are returned as they are, with both lengths
    // already 0 so that the caller sees no text.
    if (reading.state != 1) return reading.state;
    // Fahrenheit is worked out from the unrounded reading, not from the one-decimal Celsius text,
    // so rounding happens only once.
    const std::string f = OneDecimal(cfg::CelsiusToFahrenheit(reading.value));
    const std::string c = OneDecimal(reading.value);
    if (CopyOut<char>(f, fahrenheit, fahrenheitCapacity, fahrenheitLength) != TUNORA_DONE ||
        CopyOut<char>(c, celsius, celsiusCapacity, celsiusLength) != TUNORA_DONE) {
        *celsiusLength = 0;
        *fahrenheitLength = 0;
        // The first text may already have been copied when the second fails. Both lengths are set
        // back to 0 so that the caller does not take half a result for a reading.
        return TUNORA_REFUSED;
    }
    // Success answers with the sensor's state, which is 1 here, and not with the result of
    // CopyOut.
    return reading.state;
}

std::int32_t ConfigLibrary::ShowHumidity(std::int32_t sensor, char* reading, std::int32_t capacity,
                                         std::int32_t* length) {
    std::lock_guard lock(mutex_);
    if (!state_ || NullAmong({reading, length})) return TUNORA_REFUSED;
    // Picks the sensor by the same rule as ShowTemperature: 0 is the first, anything else the
    // second.
    const SensorReading value = state_->sensors.humidity[sensor == 0 ? 0 : 1];
    *length = 0;
    // The length is cleared before this return, so a sensor without a value leaves an empty result
    // and its state as the answer.
    if (value.state != 1) return value.state;
    if (CopyOut<char>(OneDecimal(value.value), reading, capacity, length) != TUNORA_DONE)
        return TUNORA_REFUSED;
    return value.state;
}

}  // namespace kav::api
