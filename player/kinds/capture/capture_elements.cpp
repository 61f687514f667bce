/*
 * Registers the capture video element with the caller's factory and describes the menu and popup
 * entries for adding such an area.
 */
#include "player/kinds/capture/capture_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/capture/capture_video_element.h"

namespace kav::kinds {

void CaptureAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterCaptureVideoKind(factory);
}

void CaptureAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    // No toolButton is named here, so that field keeps its default value.
    items.Add({.areaType = kav::model::kCaptureAreaType,
               .menuName = "AddVideoCard1",
               .menuCaption = kav::win::N_("Add Video Card Window"),
               .popupName = "VideoCardWindow1",
               .popupCaption = kav::win::N_("Video Card Window")});
}

}  // namespace kav::kinds
