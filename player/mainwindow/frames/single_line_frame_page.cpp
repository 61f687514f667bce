// The single-line scrolling text frame (kind 3).
#include "player/editors/singleline/single_line_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"

namespace kav::mainwindow {

namespace {

class SingleLineFramePage final : public AreaFramePage {
  public:
    SingleLineFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::singleline::SingleLineFrameWiring wiring;
        wiring.base = host.base;
        wiring.projectFileName = host.projectFileName;
        wiring.rendererWindow = host.rendererWindow;
        wiring.languageId = host.languageId;
        frame_ = new kav::editors::singleline::TframSingleLine(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::singleline::TframSingleLine* frame_;  // owned by the page
};

}  // namespace

std::unique_ptr<AreaFramePage> MakeSingleLineFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<SingleLineFramePage>(host, page);
}

}  // namespace kav::mainwindow
