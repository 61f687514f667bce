#include "player/mainwindow/playwindows/area_controller_kinds.h"

#include <array>

#include "player/controllers/arttext/mctrl_scroll_arttext.h"
#include "player/controllers/capture/mctrl_videocap.h"
#include "player/controllers/clock/mctrl_datetime.h"
#include "player/controllers/copyarea/mctrl_copyarea.h"
#include "player/controllers/database/mctrl_database.h"
#include "player/controllers/flashtext/mctrl_flashtext.h"
#include "player/controllers/pictext/mctrl_pictext.h"
#include "player/controllers/scroll/mctrl_scroll.h"
#include "player/controllers/scrollvti/mctrl_scroll_vti.h"
#include "player/controllers/sensor/mctrl_sensor.h"
#include "player/controllers/weather/mctrl_weather.h"

namespace kav::mainwindow {

namespace {

// One line per area kind: the registration function of the kind's own library. An area of a kind not
// listed here plays the placeholder.
// clang-format off
constexpr std::array kAreaControllerKinds{
    &kav::controllers::RegisterPicTextController,
    &kav::controllers::RegisterClockController,
    &kav::controllers::RegisterSensorController,
    &kav::controllers::RegisterCopyareaController,
    &kav::controllers::RegisterFlashTextController,
    &kav::controllers::RegisterArtTextController,
    &kav::controllers::RegisterScrollController,
    &kav::controllers::RegisterScrollVtiController,
    &kav::controllers::RegisterVideocapController,
    &kav::controllers::RegisterDatabaseController,
    &kav::controllers::RegisterWeatherController,
};
// clang-format on

}  // namespace

void RegisterAreaControllers(kav::controllers::ControllerFactory& factory) {
    for (const auto registerKind : kAreaControllerKinds)
        registerKind(factory);
}

}  // namespace kav::mainwindow
