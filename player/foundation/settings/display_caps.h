#pragma once
// What the display offers, read once at start-up before the settings (the largest texture bounds the
// size of a play window).
#include <optional>

#include "player/foundation/settings/settings_store.h"

namespace kav::foundation {

// The largest texture of the software drawing device.
inline constexpr int32_t kDeviceMaxTextureSize = 16384;
// Display format codes of the drawing device.
inline constexpr int32_t kFormatX8R8G8B8 = 22;
inline constexpr int32_t kFormatR5G6B5 = 23;

struct ScreenInfo {
    double refreshRate = 0;  // Hz; 0 when the screen does not tell
    int depth = 32;          // bits per pixel
};

// The capabilities for a screen; without one, 1024 x 768 as the largest texture and nothing else.
// The frame period is 1000 / refresh rate, rounded; a refresh rate of 0 counts as 60 Hz for it.
DisplayCaps DisplayCapsFor(const std::optional<ScreenInfo>& screen);

// Reads the primary screen (when the program has a GUI) into s.displayCaps.
void ReadDisplayCaps(KavrinovaSettings& s);

}  // namespace kav::foundation
