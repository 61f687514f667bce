#pragma once
// The power schedule as the power dialog edits it: the mode (0 off, 1 timed), four on/off entries with
// four-digit times ("hhmm"), an optional date range ("yyyymmdd") and an optional set of weekdays.
// No Qt Widgets here: the form reads and writes this value.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "player/foundation/settings/settings_store.h"

namespace kav::dialogs {

struct PowerSlot {
    bool check = false;
    std::string start;  // "hhmm": the screen is switched on
    std::string end;    // "hhmm": the screen is switched off
};

struct PowerSchedule {
    int32_t mode = 0;  // PowerMode: 0 off, 1 timed
    std::array<PowerSlot, 4> entries{};
    bool dateCheck = false;
    std::string dateStart = "20000101";
    std::string dateEnd = "20501230";
    bool weekCheck = false;
    // Monday .. Sunday.
    std::array<bool, 7> week{true, true, true, true, true, true, true};
};

PowerSchedule ReadPowerSchedule(const foundation::KavrinovaSettings& s);
void StorePowerSchedule(const PowerSchedule& schedule, foundation::KavrinovaSettings& s);

// True for "hhmm" with hh 00..23 and mm 00..59.
bool IsPowerTime(std::string_view text);
// True for "yyyymmdd" naming a real day.
bool IsPowerDate(std::string_view text);

// The reason the entered schedule is inconsistent, or nothing when it can be saved.
std::optional<std::string> CheckPowerSchedule(const PowerSchedule& schedule);

// Stores a checked schedule, saves [PowerSettings] of `file` and rebuilds the power switch list.
void ApplyPowerSchedule(const PowerSchedule& schedule, foundation::KavrinovaSettings& s,
                        const std::filesystem::path& file);

}  // namespace kav::dialogs
