#pragma once
// What the display offers, read once at start-up before the settings (the largest texture bounds the
// size of a play window).
#include <cstdint>
#include <optional>

#include "player/foundation/settings/settings_store.h"

namespace kav::foundation {

// The largest texture of the software drawing device.
inline constexpr int32_t kDeviceMaxTextureSize = 16384;
// The most pixels a play window may have, those of 3840 x 2160 (or 16384 x 506): every frame of a
// screen is drawn whole into canvases of its size, 32 MB each at this size. A screen size read from a
// file that passes it is set back like one the device cannot show.
inline constexpr int64_t kMaxScreenPixels = int64_t{3840} * 2160;

// Whether a screen of width x height fits the device's largest texture and kMaxScreenPixels.
constexpr bool ScreenSizeFits(int64_t width, int64_t height, int32_t maxTextureWidth,
                              int32_t maxTextureHeight) {
    return width <= maxTextureWidth && height <= maxTextureHeight && width * height <= kMaxScreenPixels;
}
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
