/*
 * Copies the eight settings a renderer uses from the store's structure into a value of its own,
 * without range checks. A later change in the store reaches a renderer only through a new copy.
 */
#include "player/render/renderer/renderer_settings.h"

#include "player/foundation/settings/settings_store.h"

namespace kav::render {

RendererSettings RendererSettingsOf(const kav::foundation::KavrinovaSettings& settings) {
    RendererSettings r;
    r.ledbadborder = settings.Ledbadborder;
    r.ledbadborderwidth = settings.Ledbadborderwidth;
    r.nullprobk = settings.Nullprobk;
    r.nullprobkfile = settings.Nullprobkfile;
    r.proOneRewind = settings.ProOneRewind;
    r.desktopMost = settings.DesktopMost;
    r.largeScreenEdit = settings.LargeScreenEdit;
    r.backgroundPlayMonitor = settings.BackGroundplayMonitorID;
    return r;
}

}  // namespace kav::render
