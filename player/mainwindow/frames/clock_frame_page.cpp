// The date and time frame (kind 5).
#include "player/editors/clockframe/clock_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"
#include "player/mainwindow/frames/canvas_previews.h"

namespace kav::mainwindow {

namespace {

class ClockFramePage final : public AreaFramePage {
  public:
    ClockFramePage(const AreaFrameHost& host, QWidget* page) {
        // Given the page as its Qt parent, the frame is deleted with it. This object therefore
        // never deletes the frame and must not be used once the page is gone.
        frame_ = new kav::editors::clockframe::TUFramTimeN(host.base, CanvasDatetimePlay(host), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        // One frame serves every clock area shown in turn, so the flag is cleared before the next
        // area is loaded, or it would still hold the previous area's state.
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::clockframe::TUFramTimeN* frame_;  // owned by the page
};

}  // namespace

std::unique_ptr<AreaFramePage> MakeClockFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<ClockFramePage>(host, page);
}

}  // namespace kav::mainwindow
