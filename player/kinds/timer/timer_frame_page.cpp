// The timer frame (kind 6).
#include "player/kinds/timer/timer_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/timerframe/timer_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/timer/timer_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class TimerFramePage final : public AreaFramePage {
  public:
    TimerFramePage(const AreaFrameHost& host, QWidget* page) {
        frame_ = new kav::editors::timerframe::TframTimer(host.base, CanvasDatetimePlay(host), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::timerframe::TframTimer* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeTimerFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<TimerFramePage>(host, page);
}

}  // namespace

void TimerAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kTimerAreaType, 7, &MakeTimerFramePage);
}

}  // namespace kav::kinds
