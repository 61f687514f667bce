// The date and time frame (kind 5).
#include "player/kinds/clock/clock_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/clockframe/clock_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/clock/datetime_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class ClockFramePage final : public AreaFramePage {
  public:
    ClockFramePage(const AreaFrameHost& host, QWidget* page) {
        frame_ = new kav::editors::clockframe::TUFramTimeN(host.base, CanvasDatetimePlay(host), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::clockframe::TUFramTimeN* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeClockFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<ClockFramePage>(host, page);
}

}  // namespace

void ClockAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kClockAreaType, 8, &MakeClockFramePage);
}

}  // namespace kav::kinds
