#include "player/foundation/settings/display_caps.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace kav::foundation {

DisplayCaps DisplayCapsFor(const std::optional<ScreenInfo>& screen) {
    DisplayCaps caps;
    if (!screen) {
        caps.maxTextureWidth = 1024;
        caps.maxTextureHeight = 768;
        return caps;
    }
    caps.maxTextureWidth = kDeviceMaxTextureSize;
    caps.maxTextureHeight = kDeviceMaxTextureSize;
    caps.displayFormat = screen->depth <= 16 ? kFormatR5G6B5 : kFormatX8R8G8B8;
    caps.refreshRate = static_cast<int32_t>(std::lround(screen->refreshRate));
    // Whole milliseconds, cut down (60 Hz gives 16): the pacer ticks at this period and the layers
    // count their hold times in frames of it, so both must use the same figure.
    const double hz = screen->refreshRate > 0 ? screen->refreshRate : 60.0;
    caps.framePeriodMs = std::max(1, static_cast<int32_t>(1000.0 / hz));
    return caps;
}

void ReadDisplayCaps(KavrinovaSettings& s) {
    std::optional<ScreenInfo> info;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            info = ScreenInfo{screen->refreshRate(), screen->depth()};
    }
    s.displayCaps = DisplayCapsFor(info);
}

}  // namespace kav::foundation
