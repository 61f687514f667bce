/*
 * Connects the main window to the libraries loaded at start-up. BindLibraryServices looks up entry
 * points by name, casts them to their C signatures and stores them as hooks; a hook whose entry
 * point is not found stays unset, so the window can tell what is available. CreateMainWindow
 * gathers these hooks with the start-up state, adds the gigabit transport when packet capture is
 * present, and moves the whole set into the window. The binding is told the window's handle last,
 * since the handle needs the finished window.
 */
#include "player/mainwindow/main/create_main_window.h"

#include <spdlog/spdlog.h>

#include <QString>

#include <array>
#include <cstdint>

#include "common/pcap/pcap_api.h"
#include "envcheck/envcheck.h"
#include "player/foundation/binding/config_library_binding.h"
#include "player/foundation/binding/operator_operations.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/usbserial/usb_serial_ports.h"
#include "player/mainwindow/main/main_window.h"
#include "player/output/gigabit/gigabit_transport.h"

namespace kav::mainwindow {
namespace {

// The main window's link operations over the configuration library the entry loaded.
void BindLibraryServices(kav::foundation::ConfigLibraryBinding& binding, MainWindowServices& services) {
    using kav::foundation::Library;
    // The environment gives the operations their outside contacts, the log and the serial port
    // search, as functions.
    kav::foundation::OperatorEnvironment environment;
    environment.log = [](const std::string& text) { kav::foundation::ProgramLogger()->info(text); };
    environment.findUsbSerialPort = [](const std::string& hardwareId) {
        return kav::foundation::FindUsbSerialComPort(hardwareId);
    };
    // Null when the library is not loaded. The operations object is created even then, with the
    // null pointer, and the brightness hook below is left unset.
    const kav::foundation::TunoraEntryPoints* tunora =
        binding.IsLoaded(Library::Tunora) ? &binding.tunora() : nullptr;
    // Shared ownership: the hooks below capture this pointer by value, so the operations live as
    // long as any hook or the services still hold them.
    auto operations =
        std::make_shared<kav::foundation::OperatorOperations>(tunora, binding.host(), std::move(environment));
    services.library.sendCardLinkText = [operations] { return operations->GetSendCardLinkText(); };
    if (tunora != nullptr)
        // The brightness dialog keeps its levels as percentages; the cards take levels 1 to 16.
        services.library.sendManualBrightness = [operations](int32_t percent) {
            return operations->SendManualBrightness(kav::foundation::LightPercentToLevel(percent));
        };
    // Captures the binding by reference, and the host and tunora pointers below also point into
    // it. The binding therefore has to outlive the services and the window that receives them.
    services.helpers.freeTestPatternLibrary = [&binding] { binding.FreeTestPatternLibrary(); };
    services.library.tunora = tunora;
    services.library.host = &binding.host();
    services.library.operations = operations;

    // The lookup returns an untyped address, so the type in the cast has to match the exported
    // function exactly; the compiler cannot check it.
    if (auto* show = reinterpret_cast<ShowEnviFormFunction>(
            binding.HelperEntryPoint(Library::Environment, "showenviform"))) {
        services.helpers.showEnvironmentForm = [show](int32_t languageId, int32_t left, int32_t top) {
            show(nullptr, languageId, left, top, 0);
        };
    }
    using CreateTestWindow = int32_t (*)(int32_t, int32_t, int32_t, int32_t, uint8_t, const uint16_t*);
    using FreeTestWindow = void (*)();
    auto* create =
        reinterpret_cast<CreateTestWindow>(binding.HelperEntryPoint(Library::Probix, "createtestwindow"));
    auto* free =
        reinterpret_cast<FreeTestWindow>(binding.HelperEntryPoint(Library::Probix, "freetestwindow"));
    // Creating and freeing are offered together or not at all, so a test window that can be opened
    // can also be closed.
    if (create != nullptr && free != nullptr) {
        services.helpers.createTestWindow = [create](int32_t x, int32_t y, int32_t w, int32_t h, bool gigabit,
                                                     const std::string& adapter) {
            // The library takes the adapter name as NUL-terminated UTF-16. The local string keeps
            // the buffer alive for the duration of the call only.
            const std::u16string name = QString::fromStdString(adapter).toStdU16String();
            return create(x, y, w, h, gigabit ? 1 : 0, reinterpret_cast<const uint16_t*>(name.c_str()));
        };
        services.helpers.freeTestWindow = [free] { free(); };
    }
    // decltype takes each signature from the declared function, so a change to the declaration
    // carries over to the cast without a second edit here.
    auto* lines =
        reinterpret_cast<decltype(&showlinemode)>(binding.HelperEntryPoint(Library::Probix, "showlinemode"));
    auto* speed = reinterpret_cast<decltype(&showcolorspeed)>(
        binding.HelperEntryPoint(Library::Probix, "showcolorspeed"));
    auto* colors = reinterpret_cast<decltype(&showcolormode)>(
        binding.HelperEntryPoint(Library::Probix, "showcolormode"));
    auto* gradient = reinterpret_cast<decltype(&showGradientmode)>(
        binding.HelperEntryPoint(Library::Probix, "showGradientmode"));
    if (lines != nullptr)
        services.helpers.testPatterns.showlinemode = [lines](const ProbixLineRecord& record) {
            // The hook takes the record by reference while the library expects a pointer, hence
            // the wrapper. The three functions below match their hooks and are stored directly.
            return lines(&record);
        };
    if (speed != nullptr) services.helpers.testPatterns.showcolorspeed = speed;
    if (colors != nullptr) services.helpers.testPatterns.showcolormode = colors;
    if (gradient != nullptr) services.helpers.testPatterns.showGradientmode = gradient;

    using OpenPresentation = int32_t (*)(const char*, int32_t, int32_t, int32_t, int32_t);
    using PageStep = int32_t (*)();
    using GoToPage = int32_t (*)(int32_t);
    auto* open = reinterpret_cast<OpenPresentation>(binding.HelperEntryPoint(Library::Sildor, "OpenPPT"));
    auto* close = reinterpret_cast<PageStep>(binding.HelperEntryPoint(Library::Sildor, "ClosePPT"));
    auto* previous = reinterpret_cast<PageStep>(binding.HelperEntryPoint(Library::Sildor, "Prevsilder"));
    auto* next = reinterpret_cast<PageStep>(binding.HelperEntryPoint(Library::Sildor, "Nextsilder"));
    auto* goTo = reinterpret_cast<GoToPage>(binding.HelperEntryPoint(Library::Sildor, "gotosilder"));
    // The presentation hooks are set as one group: a library that lacks one of the five functions
    // provides none of them, so paging is never offered without open and close.
    if (open != nullptr && close != nullptr && previous != nullptr && next != nullptr && goTo != nullptr)
        services.helpers.presentation = {open, close, previous, next, goTo};

    using ShowCapForm = void (*)(int32_t, std::uintptr_t, int32_t*);
    if (auto* pick = reinterpret_cast<ShowCapForm>(binding.HelperEntryPoint(Library::Mirvan, "showcapform")))
        services.helpers.pickScreenRegion = [pick](int32_t languageId, std::uintptr_t owner,
                                                   std::array<int32_t, 4>& rect) {
            // The library gets the address of the caller's four integers and works on them in
            // place, so rect is both the argument and the way a result comes back.
            pick(languageId, owner, rect.data());
        };
}

}  // namespace

std::unique_ptr<QWidget> CreateMainWindow(const StartupState& state) {
    MainWindowServices services;
    services.startup = state;
    // A null binding means no library hooks at all; the window is still created.
    if (state.binding != nullptr) BindLibraryServices(*state.binding, services);
    // The gigabit output goes through the packet-capture library the entry loaded.
    if (state.packetCapture)
        services.gigabitTransport =
            std::make_shared<kav::output::PcapGigabitTransport>(kav::common::BoundPcap());
    // The services are moved into the window, so everything has to be filled in before this line.
    auto window = std::make_unique<TMain>(std::move(services));
    // Without a binding there is nothing to tell. The handle is taken from the constructed window,
    // which is why this cannot happen earlier.
    if (state.binding != nullptr) state.binding->SetMainWindow(window->Handle());
    return window;
}

}  // namespace kav::mainwindow
