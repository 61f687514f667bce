/*
 * Joins the multi-line text kind to the PicText controller by passing the factory on.
 */
#include "player/kinds/text/text_area_kind.h"

#include "player/controllers/pictext/mctrl_pictext.h"

namespace kav::kinds {

void TextAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterPicTextController(factory);
}

}  // namespace kav::kinds
