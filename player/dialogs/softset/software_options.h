#pragma once
// The software options the "Software Options" dialog edits: start-up and exit, play timing, the
// timed shutdown and restart, the gigabit output and the number of screens. The dialog works on a
// copy; OK checks it and applies it to the settings store.
#include <cstdint>
#include <optional>
#include <string>

#include "player/foundation/settings/settings_store.h"

namespace kav::dialogs {

struct SoftwareOptions {
    // Start and exit.
    bool ExitYesNo = false;
    bool AutoloadFile = false;
    bool gAutoLoadfilePlay = false;
    bool gAutoStart = false;
    int32_t gAutoStartDelay = 8;
    bool gAutoHide = false;
    bool PlayMainMinimized = false;
    bool UseVigilo = false;
    // Play.
    int32_t gStaticTime = 30;
    int32_t ProjectNullTime = 30;
    int32_t AreaNullTime = 5;
    bool ProOneRewind = false;
    bool Showframeborder = true;
    bool AreaFillColor = true;
    int32_t HeadtailSpace = 0;
    bool Videoloadbefore = true;
    bool Deinterlace = false;
    bool BackGroundMusic = false;
    int32_t BackGroundMusicVolue = 100;
    // Timing.
    bool Shutdown = false;
    std::string ShutdownTime = "23:00:00";
    bool Restart = false;
    std::string RestartTime = "01:00:00";
    bool RestartResponse = true;
    bool ProBackup = false;
    int32_t ProBackupTime = 2;
    // Output.
    bool Gigabit = false;
    int32_t GigabitRenderMs = 30;
    bool CapScreenHide = false;
    int32_t screenCount = 1;
};

// Ranges the dialog offers.
inline constexpr int32_t kMaxStartDelaySeconds = 600;
inline constexpr int32_t kMaxPlaySeconds = 86400;
inline constexpr int32_t kMaxHeadtailSpace = 4096;
// The backup timer counts ProBackupTime in minutes; a day is the longest interval offered.
inline constexpr int32_t kMaxBackupMinutes = 24 * 60;
inline constexpr int32_t kMinRenderMs = 10;
inline constexpr int32_t kMaxRenderMs = 1000;

SoftwareOptions OptionsOf(const foundation::KavrinovaSettings& settings);

// The first entry the operator has to correct, as an untranslated message; nullopt when all are
// good. `maxScreens` is the largest screen count the installation allows.
std::optional<std::string> CheckOptions(const SoftwareOptions& options, int32_t maxScreens);

struct OptionsChange {
    bool restartChanged = false;  // Restart, RestartTime or RestartResponse
    int32_t screensBefore = 0;
    int32_t screensAfter = 0;
};

// Stores `options` in `settings` (the screen count is the caller's to apply) and says what changed.
OptionsChange ApplyOptions(const SoftwareOptions& options, foundation::KavrinovaSettings& settings);

// True for "hh:mm:ss" with hours below 24 and minutes and seconds below 60.
bool IsClockTime(const std::string& text);

}  // namespace kav::dialogs
