/*
 * Fills the program's shared element factory with the element kinds a display program can contain.
 * Each model module registers its own kind through one function; the one kind without a module is
 * entered here directly with an empty creator.
 */
#include "player/mainwindow/main/element_kinds.h"

#include "platform/win/gettext.h"
#include "player/model/arttext/art_text_element.h"
#include "player/model/capture/capture_video_element.h"
#include "player/model/cell/cell_element.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_factory.h"
#include "player/model/database/database_element.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/picture/picture_element.h"
#include "player/model/sensor/sensor_element.h"
#include "player/model/singleline/single_line_element.h"
#include "player/model/text/text_element.h"
#include "player/model/timer/timer_element.h"
#include "player/model/weather/weather_element.h"

namespace kav::mainwindow {

// Runs as the first step of the main window's FormCreate, before the screens and the project
// exist, so that the kinds are known by the time a project is made or opened.
void RegisterElementKinds() {
    using namespace kav::model;
    // A reference to the shared factory, not a copy, so the registrations remain after this
    // function returns. The "vcd" entry at the end marks its name with N_, which by gettext custom
    // leaves the text untranslated until it is displayed.
    ElementFactory& factory = ProgramElementFactory();
    RegisterPictureKind(factory);
    RegisterTextKind(factory);
    RegisterSingleLineKind(factory);
    RegisterArtTextKind(factory);
    RegisterFlashTextKind(factory);
    RegisterClockKind(factory);
    RegisterTimerKind(factory);
    RegisterSensorKind(factory);
    RegisterWeatherKind(factory);
    RegisterDatabaseKind(factory);
    RegisterCellKind(factory);
    RegisterCaptureVideoKind(factory);
    RegisterCopyAreaKind(factory);
    // VCD/DVD areas are numbered but have no element kind.
    factory.Register("vcd", ElementKindTraits{.number = 10, .displayName = kav::win::N_("VCD/DVD")},
                     ElementFactory::Creator{});
}

}  // namespace kav::mainwindow
