#include "player/kinds/text/text_area_kind.h"

#include "player/model/text/text_element.h"

namespace kav::kinds {

void TextAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterTextKind(factory);
}

}  // namespace kav::kinds
