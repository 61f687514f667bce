/*
 * Registers two controllers with the same factory, scroll and scroll vti, since this kind covers
 * two area types.
 */
#include "player/kinds/singleline/singleline_area_kind.h"

#include "player/controllers/scroll/mctrl_scroll.h"
#include "player/controllers/scrollvti/mctrl_scroll_vti.h"

namespace kav::kinds {

void SingleLineAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterScrollController(factory);
    kav::controllers::RegisterScrollVtiController(factory);
}

}  // namespace kav::kinds
