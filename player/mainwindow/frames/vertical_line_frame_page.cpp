// The vertical single-line text frame (kind 15).
#include "player/editors/singlelinevti/vertical_line_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"

namespace kav::mainwindow {

namespace {

class VerticalLineFramePage final : public AreaFramePage {
  public:
    VerticalLineFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::singleline::SingleLineFrameWiring wiring;
        wiring.base = host.base;
        wiring.projectFileName = host.projectFileName;
        wiring.rendererWindow = host.rendererWindow;
        wiring.languageId = host.languageId;
        frame_ = new kav::editors::singlelinevti::TframSingleLineVti(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::singlelinevti::TframSingleLineVti* frame_;  // owned by the page
};

}  // namespace

std::unique_ptr<AreaFramePage> MakeVerticalLineFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<VerticalLineFramePage>(host, page);
}

}  // namespace kav::mainwindow
