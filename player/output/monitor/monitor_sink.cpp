#include "player/output/monitor/monitor_sink.h"

#include <mutex>

#include "platform/d3d/surface.h"

namespace kav::output {

void MonitorSink::Install(std::unique_ptr<TMonitorScreen> monitor) {
    monitor_ = std::move(monitor);
    open_ = monitor_ != nullptr;
}

std::unique_ptr<TMonitorScreen> MonitorSink::Take() {
    open_ = false;
    return std::move(monitor_);
}

void MonitorSink::Deliver(const FinishedFrame& frame) {
    if (!monitor_ || !frame.backBuffer) return;
    std::lock_guard surfaceLock(frame.backBuffer->mutex());
    frame.backBuffer->WriteDeferredFill();
    monitor_->Present(*frame.backBuffer);
}

}  // namespace kav::output
