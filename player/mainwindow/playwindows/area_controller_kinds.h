#pragma once
// The area kinds that have a play controller, registered in the controller factory that every play
// window's renderer creates its controllers through.
#include "player/controllers/contract/controller_factory.h"

namespace kav::mainwindow {

void RegisterAreaControllers(kav::controllers::ControllerFactory& factory);

}  // namespace kav::mainwindow
