/*
 * Runs the tool commands through the callbacks and pointers in ToolDeps, so the logic here needs
 * no widgets. Commands that start a program, show a test pattern or play a presentation first give
 * up while screens play. Those that take over the display hide the windows and pause the gigabit
 * output, run a modal step, then undo both. The capture hand-over instead ends by closing the main
 * window, and the shutdown timer compares the clock's text with the configured time.
 */
#include "player/mainwindow/tools/tool_commands.h"

#include <ctime>

#include "platform/win/gettext.h"
#include "player/output/gigabit/gigabit_output.h"

namespace kav::mainwindow {

using kav::win::_;

namespace {

// The fixed two-digit width matters because the shutdown time is compared as text: 7 becomes "07".
std::string Two(int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::pair<int32_t, int32_t> CentredOrigin(const Rect& owner, int32_t width, int32_t height) {
    // An owner at left 100 and 800 wide with a 446 wide window gives 100 + 354 / 2 = 277. A window
    // larger than its owner makes the difference negative and starts outside it, down to the limit
    // of 0.
    const int32_t left = owner.left + (owner.width - width) / 2;
    const int32_t top = owner.top + (owner.height - height) / 2;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

std::pair<int32_t, int32_t> SideWindowOrigin(const Rect& owner, int32_t width, int32_t height, bool playing) {
    if (!playing) return CentredOrigin(owner, width, height);
    // With the owner at left 100, top 500 and 800 wide, a 300 x 200 window goes to left 600, top
    // 284.
    const int32_t left = owner.left + owner.width - width;
    const int32_t top = owner.top - height - 16;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

std::string LongTimeText(const kav::win::Clock& clock) {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    // The conversion uses the local time zone, so the text is wall-clock time.
    localtime_r(&t, &local);
    return Two(local.tm_hour) + ":" + Two(local.tm_min) + ":" + Two(local.tm_sec);
}

ToolCommands::ToolCommands(ToolDeps deps) : deps_(std::move(deps)) {}

void ToolCommands::Log(const std::string& text) const {
    if (deps_.log) deps_.log(text);
}

std::filesystem::path ToolCommands::CompanionPath(const std::string& name) const {
    const std::filesystem::path packaged = deps_.programFolder / "package" / name;
    // With the error code, a missing folder counts as "not a regular file" instead of throwing.
    // The fallback path is returned without a check, so a caller must still expect that nothing is
    // there.
    std::error_code ec;
    if (std::filesystem::is_regular_file(packaged, ec)) return packaged;
    return deps_.programPath.parent_path() / name;
}

void ToolCommands::ReportNotStarted(const std::filesystem::path& program) const {
    Log("could not start " + program.string());
    if (deps_.prompter)
        deps_.prompter->Inform(_("The program could not be started:") + "\n" + program.string());
}

bool ToolCommands::StartCompanion(const std::string& name) {
    if (deps_.playing && deps_.playing()) return false;
    if (!deps_.launch) return false;
    const std::filesystem::path program = CompanionPath(name);
    // The language id is the only argument passed to the companion, as decimal text.
    if (deps_.launch(program, {std::to_string(deps_.settings->LanguageId)})) return true;
    // A menu item that starts nothing would look as if it did nothing at all.
    ReportNotStarted(program);
    return false;
}

void ToolCommands::G1Click() {
    if (deps_.playing && deps_.playing()) return;
    const std::filesystem::path path = CompanionPath("fencel");
    // Cleared before the checks below, so an attempt that ends early doesn't keep the flag of a
    // previous one.
    leavingForCapture_ = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ReportNotStarted(path);
        return;
    }
    // Processes are looked up by file name alone, without the folder.
    if (deps_.processRunning && deps_.processRunning(path.filename().string())) {
        deps_.prompter->Inform(_("Gigabit Network screenshot tool is running!"));
        return;
    }
    if (!deps_.prompter->Confirm(
            _("Gigabit Network screenshot tool will close the application, continue to do?"), _("Prompt")))
        return;
    // Set before the close is requested, so code that runs during the close can already read it
    // through LeavingForCapture. The project is saved before the capture program starts.
    leavingForCapture_ = true;
    if (deps_.saveProject) deps_.saveProject();
    if (deps_.launch) deps_.launch(path, {std::to_string(deps_.settings->LanguageId)});
    deps_.settings->ExitYesNo = false;  // for this run only: the close asks nothing
    if (deps_.closeMainWindow) deps_.closeMainWindow();
}

void ToolCommands::EnvironmentCheckClick(const Rect& mainWindow) {
    if (!deps_.showEnvironmentForm) return;
    const auto [left, top] = CentredOrigin(mainWindow, 446, 411);
    deps_.showEnvironmentForm(deps_.settings->LanguageId, left, top);
}

void ToolCommands::TestPatternClick(const std::string& caption) {
    if (deps_.playing && deps_.playing()) return;
    if (!deps_.createTestWindow || !deps_.freeTestWindow) return;
    // Gigabit output counts only when the mode is on and an adapter is named; otherwise the test
    // window is created with false and an empty adapter name.
    const bool gigabit =
        deps_.host != nullptr && deps_.host->gigabitMode && !deps_.host->gigabitAdapterName().empty();
    // The argument here and in the matching resume call is the same: false for test patterns, true
    // for the presentation.
    if (gigabit && deps_.gigabit != nullptr) deps_.gigabit->PauseForOtherOutput(false);
    if (deps_.hideWindows) deps_.hideWindows(true);
    testRunning_ = true;
    // With no screens configured, the default-constructed entry supplies the window's bounds.
    kav::foundation::screenlist first;
    if (!deps_.settings->screens.empty()) first = deps_.settings->screens.front();
    deps_.createTestWindow(first.ileft, first.itop, first.iwidth, first.iheight, gigabit,
                           gigabit ? deps_.host->gigabitAdapterName() : std::string());
    // The dialog is modal, so the test window stays until the operator closes it; only then do the
    // windows return, the test window go and the gigabit output resume.
    if (deps_.runTestDialog) deps_.runTestDialog(caption);
    if (deps_.hideWindows) deps_.hideWindows(false);
    deps_.freeTestWindow();
    testRunning_ = false;
    if (gigabit && deps_.gigabit != nullptr) deps_.gigabit->ResumeAfterOtherOutput(false);
}

void ToolCommands::PresentationPlayClick() {
    if (deps_.playing && deps_.playing()) return;
    const bool gigabit =
        deps_.host != nullptr && deps_.host->gigabitMode && !deps_.host->gigabitAdapterName().empty();
    if (deps_.hideWindows) deps_.hideWindows(true);
    if (gigabit && deps_.gigabit != nullptr) deps_.gigabit->PauseForOtherOutput(true);
    // Blocks until the presentation window is closed, so the windows and the gigabit output are
    // restored only afterwards.
    if (deps_.runPresentationWindow) deps_.runPresentationWindow();
    if (deps_.hideWindows) deps_.hideWindows(false);
    if (gigabit && deps_.gigabit != nullptr) deps_.gigabit->ResumeAfterOtherOutput(true);
}

void ToolCommands::Tm_shutdownTimer() {
    // Stopped during the comparison and restarted only on a mismatch, so a match can't fire a
    // second request.
    if (deps_.shutdownTimer) deps_.shutdownTimer(false);
    // The match is exact text down to the second, so the setting has to be in the same "HH:MM:SS"
    // form.
    if (LongTimeText(*deps_.clock) != deps_.settings->ShutdownTime) {
        if (deps_.shutdownTimer) deps_.shutdownTimer(true);
        return;
    }
    // The timer stays stopped after the request.
    Log("Timed shutdown at " + deps_.settings->ShutdownTime + ", asked by the [Settings] Shutdown setting");
    if (deps_.shutdownComputer && !deps_.shutdownComputer())
        Log("The power-off request could not be started");
}

}  // namespace kav::mainwindow
