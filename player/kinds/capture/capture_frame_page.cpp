// The video-capture frame (kind 7).
#include "player/kinds/capture/capture_area_kind.h"

#include "player/editors/capture/capture_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/capture/capture_devices.h"
#include "player/model/capture/capture_video_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class CaptureFramePage final : public AreaFramePage {
  public:
    CaptureFramePage(const AreaFrameHost& host, QWidget* page) {
        frame_ = new kav::editors::capture::TframVideo(host.base, page);
        // The devices found at start-up; ones connected later show after a restart.
        frame_->showdevicelist(kav::model::CaptureDevices());
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::capture::TframVideo* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeCaptureFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<CaptureFramePage>(host, page);
}

}  // namespace

void CaptureAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kCaptureAreaType, 11, &MakeCaptureFramePage);
}

}  // namespace kav::kinds
