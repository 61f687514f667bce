// The cell-table frame (kind 8).
#include "player/kinds/cell/cell_area_kind.h"

#include "player/editors/celltable/frame/cell_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/cell/cell_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class CellFramePage final : public AreaFramePage {
  public:
    CellFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::celltable::CellFrameWiring wiring;
        wiring.base = host.base;
        wiring.updateareaproper = host.reportChange;
        wiring.projectFileName = host.projectFileName;
        wiring.rendererWindow = host.rendererWindow;
        frame_ = new kav::editors::celltable::TframCell(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::celltable::TframCell* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeCellFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<CellFramePage>(host, page);
}

}  // namespace

void CellAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kCellAreaType, 9, &MakeCellFramePage);
}

}  // namespace kav::kinds
