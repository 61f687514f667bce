/*
 * Opens, feeds and closes one monitor window that two threads share. Control builds the window
 * first and then swaps the pointer under the frame lock, so Deliver finds either no window or a
 * complete one.
 */
#include "player/output/monitor/monitor_sink.h"

#include <mutex>

#include "platform/d3d/surface.h"

namespace kav::output {

void MonitorSink::Install(std::unique_ptr<TMonitorScreen> monitor) {
    monitor_ = std::move(monitor);
    open_ = monitor_ != nullptr;
}

// Moving the pointer out leaves monitor_ null. Active() is then false, and a second Take returns
// null, which makes Close report false.
std::unique_ptr<TMonitorScreen> MonitorSink::Take() {
    open_ = false;
    return std::move(monitor_);
}

bool MonitorSink::Control(OutputCommand command, const OutputScreen& screen) {
    switch (command) {
        case OutputCommand::Open: {
            if (monitor_) return false;
            auto monitor = std::make_unique<TMonitorScreen>(
                screen.screen, screen.title, screen.width, screen.height, screen.mainWindow,
                screen.mainWindowRect ? screen.mainWindowRect() : QRect());
            screen.underFrameLock([&] { Install(std::move(monitor)); });
            return true;
        }
        case OutputCommand::Close: {
            // Declared outside the lambda so that the window is destroyed when this case returns,
            // after the frame lock has been let go.
            std::unique_ptr<TMonitorScreen> monitor;
            screen.underFrameLock([&] { monitor = Take(); });
            if (!monitor) return false;
            // Closed by the program, not by the operator.
            monitor->set_editmode(true);
            return true;
        }
        default:
            return false;
    }
}

void MonitorSink::Deliver(const FinishedFrame& frame) {
    if (!monitor_ || !frame.backBuffer) return;
    // The surface's mutex is held across both calls, and the deferred fill goes first so that
    // Present is given the frame with it.
    std::lock_guard surfaceLock(frame.backBuffer->mutex());
    frame.backBuffer->WriteDeferredFill();
    monitor_->Present(*frame.backBuffer);
}

}  // namespace kav::output
