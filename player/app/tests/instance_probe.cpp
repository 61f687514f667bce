// A stand-in program for the process tests: the real start-up with a trivial main window that reports,
// by files in the program folder, when it was shown and when a later start brought it forward. Like
// the player's screens it listens on a preview pipe, whose socket and folder an orderly end removes.
#include <unistd.h>

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "player/app/program_entry.h"
#include "player/render/canvas/preview_pipe.h"

namespace {

class ProbeWindow final : public QWidget {
  public:
    explicit ProbeWindow(std::filesystem::path folder)
        : folder_(std::move(folder)),
          pipe_(kav::render::canvas::PreviewPipeName(1), [](const QByteArray&) {}) {}

  protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (shown_) return;
        shown_ = true;
        setWindowState(Qt::WindowMinimized);  // so that a restore is visible as a state change
        Mark("shown");
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange) return;
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            Mark("raised");
    }

  private:
    void Mark(const char* what) const {
        std::ofstream(folder_ / ("probe-" + std::to_string(getpid()) + "-" + what)) << what;
    }

    std::filesystem::path folder_;
    kav::render::canvas::PreviewPipe pipe_;
    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    return kav::app::RunKavrinova(
        argc, argv,
        [](const kav::mainwindow::StartupState& state) {
            return std::make_unique<ProbeWindow>(state.programFolder);
        },
        [](kav::app::StartupServices& services) {
            // Nothing outside the test's own folder is touched: no other processes, no desktop settings,
            // no capture library (whose absence would show a box nobody answers).
            services.system.endConflictingProcesses = [] {};
            services.system.disableScreenSaver = [] {};
            services.system.raisePriority = [] { return false; };
            services.system.loadPacketCapture = [] { return true; };
            if (const char* ms = std::getenv("KAV_PROBE_PROMPT_MS"))
                services.promptCloseInterval = std::chrono::milliseconds(std::atoi(ms));
        });
}
