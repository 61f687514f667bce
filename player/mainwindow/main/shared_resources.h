#pragma once
// The program-wide lists and pictures that the editors, layers and controllers read: loaded once when
// the main window is created.
#include <memory>

namespace spdlog {
class logger;
}

namespace kav::mainwindow {

// Loads each shared resource; one that cannot be loaded is logged and the others still load.
void LoadSharedResources(spdlog::logger& log);

}  // namespace kav::mainwindow
