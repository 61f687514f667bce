#pragma once
// The settings a renderer reads, as one value. The main window takes them from the settings store when
// it makes a renderer, again before each play start and whenever the user changes one of them; the
// renderer never reads the store itself.
#include <cstdint>
#include <string>

namespace kav::foundation {
struct KavrinovaSettings;
}

namespace kav::render {

struct RendererSettings {
    bool ledbadborder = false;  // the bad-pixel border drawn over every frame
    int32_t ledbadborderwidth = 1;
    bool nullprobk = false;             // the null-program picture shown while no program plays
    std::string nullprobkfile;          // its picture file
    bool proOneRewind = false;          // a single program starts again from its beginning
    bool desktopMost = false;           // the host form stays above other windows during play
    bool largeScreenEdit = false;       // a screen larger than the desktop is edited scrolled
    int32_t backgroundPlayMonitor = 0;  // the monitor a shown screen goes to when there are two or more

    bool operator==(const RendererSettings&) const = default;
};

RendererSettings RendererSettingsOf(const kav::foundation::KavrinovaSettings& settings);

}  // namespace kav::render
