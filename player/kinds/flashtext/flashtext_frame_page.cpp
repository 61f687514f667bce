// The flash-text frame (kind 16).
#include "player/kinds/flashtext/flashtext_area_kind.h"

#include "player/editors/flashtext/flash_text_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/flashtext/flash_text_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class FlashTextFramePage final : public AreaFramePage {
  public:
    FlashTextFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::flashtext::FlashTextFrameWiring wiring;
        wiring.base = host.base;
        wiring.projectFileName = host.projectFileName;
        wiring.languageId = host.languageId;
        frame_ = new kav::editors::flashtext::TframFlashText(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::flashtext::TframFlashText* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeFlashTextFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<FlashTextFramePage>(host, page);
}

}  // namespace

void FlashTextAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kFlashTextAreaType, 15, &MakeFlashTextFramePage);
}

}  // namespace kav::kinds
