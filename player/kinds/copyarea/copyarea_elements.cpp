#include "player/kinds/copyarea/copyarea_area_kind.h"

#include "player/model/copy/copy_area_element.h"

namespace kav::kinds {

void CopyAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterCopyAreaKind(factory);
}

}  // namespace kav::kinds
