#pragma once
// What the main window takes from the program around it. The program fills every member from the
// real system; tests replace the clock, the prompter, the log, the renderers' output and the final
// process exit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "player/mainwindow/core/startup_state.h"
#include "player/mainwindow/playwindows/play_windows.h"

namespace spdlog {
class logger;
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
};

}  // namespace kav::mainwindow
