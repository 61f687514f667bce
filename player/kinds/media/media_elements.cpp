#include "player/kinds/media/media_area_kind.h"

#include "player/model/picture/picture_element.h"

namespace kav::kinds {

void MediaAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterPictureKind(factory);
}

}  // namespace kav::kinds
