// The multi-line text frame (kind 2).
#include "player/kinds/text/text_area_kind.h"

#include "player/editors/areaframe/text_item_frame_page.h"
#include "player/editors/textframe/text_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/text/text_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

// Builds the page from the text form and its own TextFrameWiring, through the same template as the
// single-line frames.
std::unique_ptr<AreaFramePage> MakeTextFramePage(const AreaFrameHost& host, QWidget* page) {
    using namespace kav::editors::textframe;
    return MakeTextItemFramePage<TframText, TextFrameWiring>(host, page);
}

}  // namespace

// Binds the maker to kTextAreaType, the type text_elements.cpp also uses for the add item, so the
// two must stay equal.
void TextAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeTextFramePage, {kav::model::kTextAreaType});
}

}  // namespace kav::kinds
