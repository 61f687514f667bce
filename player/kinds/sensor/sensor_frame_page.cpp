// The temperature and humidity frame (kind 11).
#include "player/kinds/sensor/sensor_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/sensorframe/sensor_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class SensorFramePage final : public AreaFramePage {
  public:
    SensorFramePage(const AreaFrameHost& host, QWidget* page) {
        frame_ = new kav::editors::sensorframe::TUFramSensorTH(host.base, CanvasDatetimePlay(host), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::sensorframe::TUFramSensorTH* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeSensorFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<SensorFramePage>(host, page);
}

}  // namespace

void SensorAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kSensorAreaType, 12, &MakeSensorFramePage);
}

}  // namespace kav::kinds
