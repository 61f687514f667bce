#include "player/mainwindow/main/create_main_window.h"

#include <spdlog/spdlog.h>

#include "player/foundation/binding/config_library_binding.h"
#include "player/foundation/binding/operator_operations.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/usbserial/usb_serial_ports.h"
#include "player/mainwindow/main/main_window.h"

namespace kav::mainwindow {
namespace {

// The main window's link operations over the configuration library the entry loaded.
void BindLibraryServices(kav::foundation::ConfigLibraryBinding& binding, MainWindowServices& services) {
    using kav::foundation::Library;
    kav::foundation::OperatorEnvironment environment;
    environment.log = [](const std::string& text) { kav::foundation::ProgramLogger()->info(text); };
    environment.findUsbSerialPort = [](const std::string& hardwareId) {
        return kav::foundation::FindUsbSerialComPort(hardwareId);
    };
    const kav::foundation::TunoraEntryPoints* tunora =
        binding.IsLoaded(Library::Tunora) ? &binding.tunora() : nullptr;
    auto operations =
        std::make_shared<kav::foundation::OperatorOperations>(tunora, binding.host(), std::move(environment));
    services.sendCardLinkText = [operations] { return operations->GetSendCardLinkText(); };
    if (tunora != nullptr)
        services.sendManualBrightness = [operations](int32_t level) {
            return operations->SendManualBrightness(level);
        };
    services.freeTestPatternLibrary = [&binding] { binding.FreeTestPatternLibrary(); };
}

}  // namespace

std::unique_ptr<QWidget> CreateMainWindow(const StartupState& state) {
    MainWindowServices services;
    services.startup = state;
    if (state.binding != nullptr) BindLibraryServices(*state.binding, services);
    auto window = std::make_unique<TMain>(std::move(services));
    if (state.binding != nullptr) state.binding->SetMainWindow(window->Handle());
    return window;
}

}  // namespace kav::mainwindow
