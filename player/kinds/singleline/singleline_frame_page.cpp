// The single-line scrolling text frame (kind 3) and the vertical single-line text frame (kind 15).
#include "player/kinds/singleline/singleline_area_kind.h"

#include "player/editors/areaframe/text_item_frame_page.h"
#include "player/editors/singleline/single_line_frame_form.h"
#include "player/editors/singlelinevti/vertical_line_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

// Pairs the horizontal form with SingleLineFrameWiring; MakeTextItemFramePage does the assembly
// from the two type arguments.
std::unique_ptr<AreaFramePage> MakeSingleLineFramePage(const AreaFrameHost& host, QWidget* page) {
    using namespace kav::editors::singleline;
    return MakeTextItemFramePage<TframSingleLine, SingleLineFrameWiring>(host, page);
}

// Uses the vertical form but the same SingleLineFrameWiring as the horizontal frame, so a change
// to that wiring reaches both frames.
std::unique_ptr<AreaFramePage> MakeVerticalLineFramePage(const AreaFrameHost& host, QWidget* page) {
    using kav::editors::singleline::SingleLineFrameWiring;
    using kav::editors::singlelinevti::TframSingleLineVti;
    return MakeTextItemFramePage<TframSingleLineVti, SingleLineFrameWiring>(host, page);
}

}  // namespace

// Ties each maker to one area type. Function addresses are passed, not pages, so the makers need
// the signature shared by all frame pages: host and parent widget in, owned page out.
void SingleLineAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeSingleLineFramePage, {kav::model::kSingleLineAreaType});
    pages.Add(&MakeVerticalLineFramePage, {kav::model::kVerticalLineAreaType});
}

}  // namespace kav::kinds
