#include "player/kinds/arttext/arttext_area_kind.h"

#include "player/model/arttext/art_text_element.h"

namespace kav::kinds {

void ArtTextAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterArtTextKind(factory);
}

}  // namespace kav::kinds
