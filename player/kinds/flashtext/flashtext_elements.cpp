#include "player/kinds/flashtext/flashtext_area_kind.h"

#include "player/model/flashtext/flash_text_element.h"

namespace kav::kinds {

void FlashTextAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterFlashTextKind(factory);
}

}  // namespace kav::kinds
