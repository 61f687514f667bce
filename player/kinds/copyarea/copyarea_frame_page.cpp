// The copy-area frame (kind 17).
#include "player/kinds/copyarea/copyarea_area_kind.h"

#include "player/editors/copyarea/copy_area_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/copy/copy_area_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class CopyAreaFramePage final : public AreaFramePage {
  public:
    CopyAreaFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::copyarea::CopyAreaFrameWiring wiring;
        wiring.base = host.base;
        wiring.pickRegion = host.pickScreenRegion;
        wiring.languageId = host.languageId;
        frame_ = new kav::editors::copyarea::TframCopyarea(std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        // The other areas of the same program are the copy sources.
        frame_->addzonelist(target.program);
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::copyarea::TframCopyarea* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeCopyAreaFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<CopyAreaFramePage>(host, page);
}

}  // namespace

void CopyAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kCopyAreaType, 16, &MakeCopyAreaFramePage);
}

}  // namespace kav::kinds
