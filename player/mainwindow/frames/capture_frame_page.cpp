// The video-capture frame (kind 7).
#include "player/editors/capture/capture_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"
#include "player/model/capture/capture_devices.h"

namespace kav::mainwindow {

namespace {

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

}  // namespace

std::unique_ptr<AreaFramePage> MakeCaptureFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<CaptureFramePage>(host, page);
}

}  // namespace kav::mainwindow
