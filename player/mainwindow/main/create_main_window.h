#pragma once
// Builds the program's main window from what the entry read at start-up.
#include <memory>

#include <QWidget>

#include "player/mainwindow/core/startup_state.h"

namespace kav::mainwindow {

// Creates the main window (not yet shown). The entry shows it unless it was started for play only.
std::unique_ptr<QWidget> CreateMainWindow(const StartupState& state);

}  // namespace kav::mainwindow
