#pragma once
// The page of a frame whose items are texts edited in a page editor (multi-line, single-line and
// vertical single-line): each takes the same wiring fields and is bound to the selected area the same
// way.
#include <utility>

#include "player/editors/areaframe/area_frame_page.h"

namespace kav::editors::areaframe {

template <class Frame, class Wiring>
class TextItemFramePage final : public AreaFramePage {
  public:
    TextItemFramePage(const AreaFrameHost& host, QWidget* page) {
        Wiring wiring;
        wiring.base = host.base;
        wiring.projectFileName = host.projectFileName;
        wiring.rendererWindow = host.rendererWindow;
        wiring.languageId = host.languageId;
        frame_ = new Frame(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    Frame* frame_;  // owned by the page
};

}  // namespace kav::editors::areaframe
