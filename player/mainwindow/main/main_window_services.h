#pragma once
// What the main window takes from the program around it. The program fills every member from the
// real system; tests replace the clock, the prompter, the log, the renderers' output and the final
// process exit.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "player/dialogs/presentation/presentation_calls.h"
#include "player/dialogs/testpattern/pattern_calls.h"
#include "player/mainwindow/core/startup_state.h"
#include "player/mainwindow/playwindows/play_windows.h"

namespace spdlog {
class logger;
}

namespace kav::output {
class GigabitTransport;
}

namespace kav::foundation {
class HostState;
class OperatorOperations;
struct TunoraEntryPoints;
}  // namespace kav::foundation

namespace kav::model {
class TElementContainer;
}

namespace kav::mainwindow {

struct MainWindowServices {
    StartupState startup;
    std::shared_ptr<kav::win::Prompter> prompter;  // null: message boxes on the screen
    kav::win::Clock* clock = nullptr;              // null: the system clock
    std::shared_ptr<spdlog::logger> logger;        // null: the program logger
    // The renderers' environment per screen; null: play windows in borderless host forms.
    RendererEnvironmentFactory rendererEnvironment;
    // Starts the render pacer's thread (tests release frames themselves).
    bool startPacer = true;
    // Ends the process with the exit code; called after the last log line of a close.
    std::function<void(int)> exitProcess;
    // The sending-card link text from the configuration library; null when the library is not loaded.
    std::function<std::string()> sendCardLinkText;
    // Sends a manual brightness level through the configuration library and returns the result text;
    // null when the library is not loaded.
    std::function<std::string(int32_t level)> sendManualBrightness;
    // The missing-files dialog; null: the dialog on the screen. Answers kLostDeleteOpen, kLostDirectOpen
    // or kLostCancel.
    std::function<int(const std::filesystem::path& projet, std::span<const std::vector<std::string>> lists)>
        showLostFiles;
    // Unloads the test-pattern library at the close; null when it was never loaded.
    std::function<void()> freeTestPatternLibrary;
    // The number of active displays; null: the displays the system reports.
    std::function<int()> activeDisplays;
    // Switches the display layout (2 extends the desktop); null: the system's display switcher.
    std::function<int(int)> switchDisplayMode;

    // --- the controllers' link through the configuration library
    // Its exports; null when the library is not loaded.
    const kav::foundation::TunoraEntryPoints* tunora = nullptr;
    // The link state the library's callbacks write; null: the window keeps its own.
    kav::foundation::HostState* host = nullptr;
    // The operator operations over the library; null: made by the window over `tunora`.
    std::shared_ptr<kav::foundation::OperatorOperations> operations;
    // Where the gigabit output goes; null: no gigabit output.
    std::shared_ptr<kav::output::GigabitTransport> gigabitTransport;
    // Watches USB serial adapters through udev.
    bool watchUsb = true;
    // The region picker library's window: reads `rect` (x, y, width, height) as the starting region
    // and overwrites it with the one picked; null when the library is not loaded.
    std::function<void(int32_t languageId, std::uintptr_t owner, std::array<int32_t, 4>& rect)>
        pickScreenRegion;
    // The Environment library's check window; null when the library is not loaded.
    std::function<void(int32_t languageId, int32_t left, int32_t top)> showEnvironmentForm;
    // The test-pattern library's window; null when the library is not loaded.
    std::function<int32_t(int32_t x, int32_t y, int32_t w, int32_t h, bool gigabit,
                          const std::string& adapter)>
        createTestWindow;
    std::function<void()> freeTestWindow;
    // The patterns of that window, driven by the grid and colour test dialogs.
    kav::dialogs::PatternCalls testPatterns;
    // The presentation library's calls, driven by the presentation window; empty when not loaded.
    kav::dialogs::PresentationCalls presentation;
    // Selects the catalog language of a code; null: the program's gettext catalogs.
    std::function<void(std::string_view code)> selectCatalog;
    // The system's language as a LanguageId; null: from the locale environment.
    std::function<int32_t()> systemLanguageId;
    // The administrator password question; null: a password box checked against the installation's.
    std::function<bool()> askAdminPassword;
    // Asks the system to power off; null: the program's power-off request.
    std::function<bool()> shutdownComputer;
    // Rebuilds the page cache of an area's selected element and waits for it; null: the media file
    // list's cache rebuild.
    std::function<void(kav::model::TElementContainer&)> rebuildPageCache;
};

}  // namespace kav::mainwindow
