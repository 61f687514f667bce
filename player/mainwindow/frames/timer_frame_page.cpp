// The timer frame (kind 6).
#include "player/editors/timerframe/timer_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"
#include "player/mainwindow/frames/canvas_previews.h"

namespace kav::mainwindow {

namespace {

class TimerFramePage final : public AreaFramePage {
  public:
    TimerFramePage(const AreaFrameHost& host, QWidget* page) {
        // The page is the frame's Qt parent and deletes it, so the pointer kept here is valid only
        // as long as the page exists.
        frame_ = new kav::editors::timerframe::TframTimer(host.base, CanvasDatetimePlay(host), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        // The frame is reused for each timer area, so the flag left by the previous one is cleared
        // first. Clearing it after addcontent would also wipe anything that call had set.
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::timerframe::TframTimer* frame_;  // owned by the page
};

}  // namespace

std::unique_ptr<AreaFramePage> MakeTimerFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<TimerFramePage>(host, page);
}

}  // namespace kav::mainwindow
