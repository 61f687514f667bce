#include "player/kinds/capture/capture_area_kind.h"

#include "player/model/capture/capture_video_element.h"

namespace kav::kinds {

void CaptureAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterCaptureVideoKind(factory);
}

}  // namespace kav::kinds
