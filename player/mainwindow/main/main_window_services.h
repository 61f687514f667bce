#pragma once
// What the main window takes from the program around it: the entry's start-up state, its own switches
// as values, and the services in groups of one purpose. The program fills every member from the real
// system; tests replace any of them (the clock, the prompter, the log, the renderers' output, the
// libraries, the final process exit).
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

// The window's own switches, as values (tests turn the parts off that need the real system).
struct MainWindowOptions {
    bool startPacer = true;  // start the render pacer's thread (tests release frames themselves)
    bool watchUsb = true;    // watch USB serial adapters through udev
};

// The configuration library: the controllers' link and the calls the window makes through it. Every
// member is null when the library is not loaded.
struct ConfigLibraryLink {
    // Its exports.
    const kav::foundation::TunoraEntryPoints* tunora = nullptr;
    // The link state the library's callbacks write; null: the window keeps its own.
    kav::foundation::HostState* host = nullptr;
    // The operator operations over the library; null: made by the window over `tunora`.
    std::shared_ptr<kav::foundation::OperatorOperations> operations;
    // The sending-card link text.
    std::function<std::string()> sendCardLinkText;
    // Sends a manual brightness level and returns the result text.
    std::function<std::string(int32_t level)> sendManualBrightness;
};

// The windows of the helper libraries; each member is null when its library is not loaded.
struct HelperLibraries {
    // The region picker: reads `rect` (x, y, width, height) as the starting region and overwrites it
    // with the one picked.
    std::function<void(int32_t languageId, std::uintptr_t owner, std::array<int32_t, 4>& rect)>
        pickScreenRegion;
    // The Environment library's check window.
    std::function<void(int32_t languageId, int32_t left, int32_t top)> showEnvironmentForm;
    // The test-pattern library's window, its patterns (driven by the grid and colour test dialogs)
    // and its unloading at the close.
    std::function<int32_t(int32_t x, int32_t y, int32_t w, int32_t h, bool gigabit,
                          const std::string& adapter)>
        createTestWindow;
    std::function<void()> freeTestWindow;
    kav::dialogs::PatternCalls testPatterns;
    std::function<void()> freeTestPatternLibrary;
    // The presentation library's calls, driven by the presentation window.
    kav::dialogs::PresentationCalls presentation;
};

// The system around the window: displays, language, power and the end of the process.
struct SystemCalls {
    // The number of active displays; null: the displays the system reports.
    std::function<int()> activeDisplays;
    // Switches the display layout (2 extends the desktop); null: the system's display switcher.
    std::function<int(int)> switchDisplayMode;
    // Selects the catalog language of a code; null: the program's gettext catalogs.
    std::function<void(std::string_view code)> selectCatalog;
    // The system's language as a LanguageId; null: from the locale environment.
    std::function<int32_t()> systemLanguageId;
    // Asks the system to power off; null: the program's power-off request.
    std::function<bool()> shutdownComputer;
    // Ends the process with the exit code; called after the last log line of a close.
    std::function<void(int)> exitProcess;
};

// Questions the window puts to the user outside its message boxes.
struct UserQuestions {
    // The missing-files dialog; null: the dialog on the screen. Answers kLostDeleteOpen,
    // kLostDirectOpen or kLostCancel.
    std::function<int(const std::filesystem::path& projet, std::span<const std::vector<std::string>> lists)>
        showLostFiles;
    // The administrator password question; null: a password box checked against the installation's.
    std::function<bool()> askAdminPassword;
};

struct MainWindowServices {
    StartupState startup;
    MainWindowOptions options;
    std::shared_ptr<kav::win::Prompter> prompter;  // null: message boxes on the screen
    kav::win::Clock* clock = nullptr;              // null: the system clock
    std::shared_ptr<spdlog::logger> logger;        // null: the program logger
    // The renderers' environment per screen; null: play windows in borderless host forms.
    RendererEnvironmentFactory rendererEnvironment;
    // Where the gigabit output goes; null: no gigabit output.
    std::shared_ptr<kav::output::GigabitTransport> gigabitTransport;
    ConfigLibraryLink library;
    HelperLibraries helpers;
    SystemCalls system;
    UserQuestions questions;
    // Rebuilds the page cache of an area's selected element and waits for it; null: the media file
    // list's cache rebuild.
    std::function<void(kav::model::TElementContainer&)> rebuildPageCache;
};

}  // namespace kav::mainwindow
