// The weather frame (kind 12).
#include "player/kinds/weather/weather_area_kind.h"

#include "player/editors/weatherframe/weather_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/weather/weather_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class WeatherFramePage final : public AreaFramePage {
  public:
    WeatherFramePage(const AreaFrameHost& host, QWidget* page) {
        frame_ = new kav::editors::weatherframe::TframWeather(host.base, {}, page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::weatherframe::TframWeather* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeWeatherFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<WeatherFramePage>(host, page);
}

}  // namespace

void WeatherAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kWeatherAreaType, 14, &MakeWeatherFramePage);
}

}  // namespace kav::kinds
