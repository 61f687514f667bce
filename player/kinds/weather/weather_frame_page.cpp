// The weather frame (kind 12).
#include "player/kinds/weather/weather_area_kind.h"

#include "player/editors/areaframe/form_frame_page.h"
#include "player/editors/weatherframe/weather_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/weather/weather_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

// Hands a ready-made form to MakeFormFramePage. The empty braces stand where the timer frame
// passes its canvas play, so this form gets a default value there.
std::unique_ptr<AreaFramePage> MakeWeatherFramePage(const AreaFrameHost& host, QWidget* page) {
    return MakeFormFramePage(new kav::editors::weatherframe::TframWeather(host.base, {}, page), page);
}

}  // namespace

// Binds the maker to kWeatherAreaType, as used by the add item.
void WeatherAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(&MakeWeatherFramePage, {kav::model::kWeatherAreaType});
}

}  // namespace kav::kinds
