#pragma once
// The Tools commands of the main window without widgets: the companion programs, the hand-over to the
// screen-capture sender, the environment check, the test patterns, the presentation play, the timed
// shutdown and the video-preview progress. The window supplies the dialogs and the program's actions.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "player/foundation/binding/host_state.h"
#include "player/foundation/settings/settings_store.h"

namespace kav::output {
class GigabitOutput;
}

namespace kav::mainwindow {

struct Rect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// Left and top of a w x h window centred on `owner`; halves truncate toward zero, negatives become 0.
std::pair<int32_t, int32_t> CentredOrigin(const Rect& owner, int32_t width, int32_t height);

// Where a side window (sensor state, notifications) goes: while screens play, its right edge at the
// main window's right edge and 16 pixels above it; otherwise centred on it. Never left or above 0.
std::pair<int32_t, int32_t> SideWindowOrigin(const Rect& owner, int32_t width, int32_t height, bool playing);

// "HH:MM:SS", the long time format the shutdown time is compared with.
std::string LongTimeText(const kav::win::Clock& clock);

struct ToolDeps {
    kav::foundation::KavrinovaSettings* settings = nullptr;
    kav::win::Clock* clock = nullptr;
    kav::win::Prompter* prompter = nullptr;
    std::filesystem::path programFolder;
    std::filesystem::path programPath;  // the player's own executable
    std::function<bool()> playing;
    // Starts a program detached with its arguments; false when it cannot be started.
    std::function<bool(const std::filesystem::path&, const std::vector<std::string>&)> launch;
    // Whether a process of the program file name runs.
    std::function<bool(const std::string&)> processRunning;
    std::function<void()> saveProject;
    std::function<void()> closeMainWindow;
    // Environment library's showenviform; null when the library is not loaded.
    std::function<void(int32_t languageId, int32_t left, int32_t top)> showEnvironmentForm;
    // Test-pattern library; null when not loaded.
    std::function<int32_t(int32_t x, int32_t y, int32_t w, int32_t h, bool gigabit,
                          const std::string& adapter)>
        createTestWindow;
    std::function<void()> freeTestWindow;
    // The pattern dialog ("Grid Test" or "Color Test"), modal.
    std::function<void(const std::string& caption)> runTestDialog;
    // Hides or shows the main window and the play windows (false shows the ones not hidden by the
    // Hide button).
    std::function<void(bool hide)> hideWindows;
    output::GigabitOutput* gigabit = nullptr;  // null: no gigabit output
    kav::foundation::HostState* host = nullptr;
    // The presentation window (TfrmSildor), modal; returns when the operator closes it.
    std::function<void()> runPresentationWindow;
    // Asks the system to power off; false when it cannot.
    std::function<bool()> shutdownComputer;
    std::function<void(bool start)> shutdownTimer;  // start or stop Tm_shutdown
    std::function<void(const std::string&)> log;
};

class ToolCommands {
  public:
    explicit ToolCommands(ToolDeps deps);

    // Where a companion program lives: the "package" folder, else beside the player.
    std::filesystem::path CompanionPath(const std::string& name) const;
    // Mouse Position (plazor) and the other companions: started with the language id; a program that
    // does not start is named to the operator.
    bool StartCompanion(const std::string& name);
    // CapScreen Gigabit: hands the screens to the capture sender and closes the main window.
    void G1Click();
    // Environment Check, centred on the main window.
    void EnvironmentCheckClick(const Rect& mainWindow);
    // Grid Test and Color Test.
    void TestPatternClick(const std::string& caption);
    bool TestRunning() const { return testRunning_; }
    // Presentation play.
    void PresentationPlayClick();
    // Tm_shutdown, once a second.
    void Tm_shutdownTimer();
    bool LeavingForCapture() const { return leavingForCapture_; }

  private:
    void Log(const std::string& text) const;
    // Tells the operator that `program` did not start.
    void ReportNotStarted(const std::filesystem::path& program) const;

    ToolDeps deps_;
    // Main thread only.
    bool testRunning_ = false;
    bool leavingForCapture_ = false;
};

}  // namespace kav::mainwindow
