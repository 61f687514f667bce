// The video-capture frame (kind 7).
#include "player/kinds/capture/capture_area_kind.h"

#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/capture/capture_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/capture/capture_devices.h"
#include "player/model/capture/capture_video_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

std::unique_ptr<AreaFramePage> MakeCaptureFramePage(const AreaFrameHost& host, QWidget* page) {
    auto* frame = new kav::editors::capture::TframVideo(host.base, page);
    // The devices found at start-up; ones connected later show after a restart.
    frame->showdevicelist(kav::model::CaptureDevices());
    return MakeFormFramePage<PictureMark::Keep>(frame, page);
}

}  // namespace

void CaptureAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeCaptureFramePage, {kav::model::kCaptureAreaType});
}

}  // namespace kav::kinds
