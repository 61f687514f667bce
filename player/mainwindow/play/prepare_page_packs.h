#pragma once
// Page packs of the screens' content, rebuilt before a full start wherever one is missing or no longer
// fits its area.
#include "player/mainwindow/play/play_screen.h"
#include "player/render/prerender/content_prerender.h"

namespace kav::mainwindow {

// For every screen, program and area with elements: rebuilds each element's pack in the "caches" work
// folder when it is missing or its head differs from the area's inner size, border and rotation, the
// picture fit mode of picture packs, and the run direction of single-line text. Returns the number of
// packs written.
int PreparePagePacks(PlayScreenList& screens,
                     const kav::render::PackWriters& writers = kav::render::DefaultPackWriters());

}  // namespace kav::mainwindow
