/*
 * Collects link traffic as text lines on one thread and hands them over on another, through a
 * mutex-guarded list that the sink and the log share.
 */
#include "config/videoproc/ui/debugpanel/traffic_log.h"

#include <utility>

#include "config/link/videoproc/protocol/util/frame_log.h"

namespace kav::vp {

TQIVTrafficLog::TQIVTrafficLog() : lines_(std::make_shared<Lines>()) {}

link::TrafficSink TQIVTrafficLog::Sink(const std::atomic<bool>& on, const win::Clock& clock) const {
    return [lines = lines_, &on, &clock](std::span<const uint8_t> bytes, bool sent) {
        if (!on.load()) return;
        // Held for the whole frame, so Take never gets half an entry.
        std::lock_guard lock(lines->mutex);
        LogHexFrame([&](const std::string& line) { lines->pending.push_back(line); }, bytes, bytes.size(),
                    sent, clock);
    };
}

std::vector<std::string> TQIVTrafficLog::Take() {
    std::lock_guard lock(lines_->mutex);
    // Leaves an empty list behind, so no line is returned twice.
    return std::exchange(lines_->pending, {});
}

}  // namespace kav::vp
