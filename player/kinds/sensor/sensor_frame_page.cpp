// The temperature and humidity frame (kind 11).
#include "player/kinds/sensor/sensor_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/sensorframe/sensor_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

std::unique_ptr<AreaFramePage> MakeSensorFramePage(const AreaFrameHost& host, QWidget* page) {
    // The form previews through CanvasDatetimePlay, the same helper the clock page uses, so a
    // change to that helper affects both. The page also takes the default PictureMark, as the
    // clock page does.
    return MakeFormFramePage(
        new kav::editors::sensorframe::TUFramSensorTH(host.base, CanvasDatetimePlay(host), page), page);
}

}  // namespace

void SensorAreaKind::RegisterFramePages(AreaFramePages& pages) {
    // The sensor type is filed alone and so takes a page of its own.
    pages.Add(&MakeSensorFramePage, {kav::model::kSensorAreaType});
}

}  // namespace kav::kinds
