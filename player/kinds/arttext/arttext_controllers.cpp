/*
 * Passes the caller's factory on to RegisterArtTextController, which registers the controller for
 * art text areas.
 */
#include "player/kinds/arttext/arttext_area_kind.h"

#include "player/controllers/arttext/mctrl_scroll_arttext.h"

namespace kav::kinds {

void ArtTextAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterArtTextController(factory);
}

}  // namespace kav::kinds
