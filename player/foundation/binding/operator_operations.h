#pragma once
// Operator-level operations on the controllers through the configuration library. Each one turns the
// library's result into one translated line of text for the status bar and the log.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/tunora_entry_points.h"

namespace kav::foundation {

// One timed brightness slot of the settings: `TimeLightCheck`k, `TimeLight`k ("hh:mm") and
// `TimeLightValue`k.
struct TimedBrightnessSlot {
    bool enabled = false;
    std::string time;
    std::int32_t level = 0;
};

struct TemperatureTexts {
    std::string a0, b0, a1, b1;
};

struct HumidityTexts {
    std::string h0, h1;
};

struct OperatorEnvironment {
    std::function<void(const std::string&)> log;
    // Device path of the first present USB serial adapter with the given hardware identifier, or
    // empty when there is none.
    std::function<std::string(const std::string& hardwareId)> findUsbSerialPort;
};

// The brightness levels the library sets at once. A level outside them would reach the receiving
// cards wrapped (0 as full brightness), so `SendCurrentBrightness` refuses it without calling.
inline constexpr std::int32_t kLowestBrightLevel = 1;
inline constexpr std::int32_t kHighestBrightLevel = 16;
// The settings and the brightness dialog keep brightness as a percentage.
inline constexpr std::int32_t kHighestLightPercent = 100;

// A brightness percentage of the settings (0..100) as the nearest library level; 0 % is the dimmest
// level, not dark. A percentage outside 0..100 gives 0, which `SendCurrentBrightness` refuses.
std::int32_t LightPercentToLevel(std::int32_t percent);

// The text every operation gives when the configuration library is not loaded.
std::string LibraryMissingText();
// Result texts of the library's controller results.
std::string BrightnessResultText(std::int32_t result);
std::string LabelledResultText(const std::string& label, std::int32_t result);
std::string SearchResultText(bool sendCard, std::int32_t result);
// "Software Power Off", "Timing Power On" and so on.
std::string PowerLabel(std::int32_t mode, std::int32_t value);

// A result text that is made again from the catalog each time it is asked, so that a text on the
// screen can follow a language switch.
using LocalText = std::function<std::string()>;

class OperatorOperations {
  public:
    // `tunora` is the bound library, or null when it is not loaded.
    OperatorOperations(const TunoraEntryPoints* tunora, HostState& host, OperatorEnvironment environment);

    std::string GetSendCardLinkText();
    std::string SendAutoBrightness(std::span<const std::int32_t, 16> lightAuto);
    std::string SendTimedBrightness(std::span<const TimedBrightnessSlot, 4> timedSlots);
    // For both, `level` runs from kLowestBrightLevel to kHighestBrightLevel; any other level is
    // refused with its own text and never reaches the library.
    std::string SendManualBrightness(std::int32_t level);
    // The results of these three are shown in the status bar, which follows a language switch.
    LocalText SendCurrentBrightness(std::int32_t level);
    LocalText SendCurrentTime();
    // Runs the screen power switch on an operator thread and waits for it; true on success.
    bool RunScreenPowerOperation(std::int32_t mode, std::int32_t value, LocalText& text);
    // Searches for the sending or receiving card; the result text comes in the language shown when it
    // is asked.
    LocalText SearchSendCard(std::int32_t mode);
    LocalText SearchReceiveCard(std::int32_t mode);
    TemperatureTexts ReadTemperatureTexts();
    HumidityTexts ReadHumidityTexts();

  private:
    bool Loaded() const { return tunora_ != nullptr; }
    // "Did not find the send card" or the receive card's, as the link's mode is now.
    LocalText NotConnectedText() const;
    // Log the text (in the language shown now) and return it.
    std::string Finish(std::string text);
    LocalText Finish(LocalText text);
    std::string SendBrightness();
    LocalText RefuseBrightLevel(std::int32_t level);

    const TunoraEntryPoints* tunora_;
    HostState& host_;
    OperatorEnvironment environment_;
};

}  // namespace kav::foundation
