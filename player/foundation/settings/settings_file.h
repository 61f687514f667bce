#pragma once
// Reading and writing "KavrinovaConfig.ini". Every reader writes a missing key with its default
// before it reads it (a missing section is written whole), so that the value in memory is always the
// value in the file. Each operation opens the file, does its work and writes it back atomically; a
// write that fails throws std::system_error.
#include <filesystem>

#include "player/foundation/settings/settings_store.h"

namespace kav::foundation {

// "KavrinovaConfig.ini" in the program folder.
std::filesystem::path ConfigFilePath();

// The [Settings] key that lets the program ask for real-time scheduling.
inline constexpr const char* kRealTimePriorityKey = "RealTimePriority";

// RealTimePriority of [Settings] (false when absent). Read only: the key is written by the operator
// who wants real-time scheduling, never added to the file.
bool ReadRealTimePriority(const std::filesystem::path& file);

// gAutoStartDelay and gAutoStart of [Settings]; runs first at start-up.
void LoadAutoStartSettings(KavrinovaSettings& s, const std::filesystem::path& file);
// [User], [Server], [Window], [PowerSettings], [LightSettings], [Settings], [Weather] (read only) and
// the per-screen sections, in this order. Needs s.displayCaps (ReadDisplayCaps) and
// s.installationAdminPassword.
void LoadGlobalSettings(KavrinovaSettings& s, const std::filesystem::path& file);
void LoadNotificationSettings(KavrinovaSettings& s, const std::filesystem::path& file);
void SaveNotificationSettings(const KavrinovaSettings& s, const std::filesystem::path& file);
void LoadGigabitPacketSettings(KavrinovaSettings& s, const std::filesystem::path& file);

void SaveLanguageId(const KavrinovaSettings& s, const std::filesystem::path& file);
void SaveRecentFileNames(const KavrinovaSettings& s, const std::filesystem::path& file);
void SaveBackgroundPlaySettings(const KavrinovaSettings& s, const std::filesystem::path& file);
void SavePowerSchedule(const KavrinovaSettings& s, const std::filesystem::path& file);
void SaveLightSchedule(const KavrinovaSettings& s, const std::filesystem::path& file);
void SaveWindowRects(const KavrinovaSettings& s, const std::filesystem::path& file);
// Every key of [Settings] but the screen count (SaveWindowRects writes that with the screens).
void SaveSoftwareSettings(const KavrinovaSettings& s, const std::filesystem::path& file);

// Rebuild the timer lists from the store (only in timed mode; otherwise the lists are left alone),
// sorted by time; at equal times a switch-off comes before a switch-on.
void BuildPowerSwitchList(KavrinovaSettings& s);
void BuildLightLevelList(KavrinovaSettings& s);

// Drops the recent files that no longer exist; the rest move up in their old order.
void CleanRecentFileList(KavrinovaSettings& s);

}  // namespace kav::foundation
