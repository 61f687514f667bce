/*
 * Fills a caller's controller factory from the program's kind table, keeping no state of its own.
 */
#include "player/mainwindow/kinds/area_controller_kinds.h"

#include "player/mainwindow/kinds/area_kinds_table.h"

namespace kav::mainwindow {

void RegisterAreaControllers(kav::controllers::ControllerFactory& factory) {
    ProgramAreaKinds::RegisterControllers(factory);
}

}  // namespace kav::mainwindow
