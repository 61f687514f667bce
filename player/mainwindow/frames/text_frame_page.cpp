// The multi-line text frame (kind 2).
#include "player/editors/textframe/text_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"

namespace kav::mainwindow {

namespace {

class TextFramePage final : public AreaFramePage {
  public:
    TextFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::textframe::TextFrameWiring wiring;
        wiring.base = host.base;
        wiring.projectFileName = host.projectFileName;
        wiring.rendererWindow = host.rendererWindow;
        wiring.languageId = host.languageId;
        frame_ = new kav::editors::textframe::TframText(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::textframe::TframText* frame_;  // owned by the page
};

}  // namespace

std::unique_ptr<AreaFramePage> MakeTextFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<TextFramePage>(host, page);
}

}  // namespace kav::mainwindow
