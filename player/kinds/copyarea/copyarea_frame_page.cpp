// The copy-area frame (kind 17).
#include "player/kinds/copyarea/copyarea_area_kind.h"

#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/copyarea/copy_area_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/copy/copy_area_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;
using kav::editors::copyarea::TframCopyarea;

// Adds one step to the common form page: the list of copy sources depends on the program shown, so
// it is refilled on every Show.
class CopyAreaFramePage final : public FormFramePage<TframCopyarea, PictureMark::Keep> {
  public:
    using FormFramePage::FormFramePage;
    void Show(const AreaFrameTarget& target) override {
        // The other areas of the same program are the copy sources.
        form().addzonelist(target.program);
        // The base class shows the target only after the list is filled, so the form already knows
        // this program's areas by then.
        FormFramePage::Show(target);
    }
};

std::unique_ptr<AreaFramePage> MakeCopyAreaFramePage(const AreaFrameHost& host, QWidget* page) {
    kav::editors::copyarea::CopyAreaFrameWiring wiring;
    wiring.base = host.base;
    wiring.pickRegion = host.pickScreenRegion;
    wiring.languageId = host.languageId;
    // The page is built directly instead of through MakeFormFramePage, as the other form pages
    // are, because it needs the Show override above.
    return std::make_unique<CopyAreaFramePage>(new TframCopyarea(std::move(wiring), page), page);
}

}  // namespace

void CopyAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeCopyAreaFramePage, {kav::model::kCopyAreaType});
}

}  // namespace kav::kinds
