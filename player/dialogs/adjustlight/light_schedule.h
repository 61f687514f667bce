#pragma once
// The brightness settings as the brightness dialog edits them: the mode (0 manual, 1 timed), the
// manual level and four timed entries. No Qt Widgets here: the form reads and writes this value.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "player/foundation/settings/settings_store.h"

namespace kav::dialogs {

struct LightSlot {
    bool check = false;
    std::string time;  // "hh:mm"
    int32_t value = 100;
};

struct LightSchedule {
    int32_t mode = 0;  // LightMode: 0 manual, 1 timed
    int32_t manual = 100;
    std::array<LightSlot, 4> entries{};
};

inline constexpr int32_t kMaxLightLevel = 100;

LightSchedule ReadLightSchedule(const foundation::KavrinovaSettings& s);
void StoreLightSchedule(const LightSchedule& schedule, foundation::KavrinovaSettings& s);

// True for "hh:mm" with hh 00..23 and mm 00..59.
bool IsLightTime(std::string_view text);

// The reason the schedule cannot be saved, or nothing when it can.
std::optional<std::string> CheckLightSchedule(const LightSchedule& schedule);

// What closing the dialog does with a checked schedule: it goes to the store and to [LightSettings]
// of `file`; the level list is rebuilt in timed mode. Without VSM support a level is sent through
// `send` (which returns the text to show): in timed mode the one level when the list has one entry, or
// the manual level (and back to manual mode) when it has none; in manual mode the manual level. With
// two or more entries nothing is sent: the main window runs the schedule. Returns the text to show.
std::string ApplyLightSchedule(const LightSchedule& schedule, foundation::KavrinovaSettings& s,
                               const std::filesystem::path& file, bool vsmSupport,
                               const std::function<std::string(int32_t level)>& send);

}  // namespace kav::dialogs
