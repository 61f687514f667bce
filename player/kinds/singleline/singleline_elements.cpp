#include "player/kinds/singleline/singleline_area_kind.h"

#include "player/model/singleline/single_line_element.h"

namespace kav::kinds {

void SingleLineAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterSingleLineKind(factory);
}

}  // namespace kav::kinds
