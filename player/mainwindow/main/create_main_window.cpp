#include "player/mainwindow/main/create_main_window.h"

#include "player/mainwindow/main/main_window.h"

namespace kav::mainwindow {

std::unique_ptr<QWidget> CreateMainWindow(const StartupState& state) {
    MainWindowServices services;
    services.startup = state;
    return std::make_unique<TMain>(std::move(services));
}

}  // namespace kav::mainwindow
