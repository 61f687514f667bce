#pragma once
// The controllers that play the program's area kinds (area_kinds_table.h), registered in the
// controller factory that every play window's renderer creates its controllers through. An area of a
// type no kind gives a controller plays the placeholder.
#include "player/controllers/contract/controller_factory.h"

namespace kav::mainwindow {

void RegisterAreaControllers(kav::controllers::ControllerFactory& factory);

}  // namespace kav::mainwindow
