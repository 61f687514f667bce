#pragma once
// What an exchange needs from the link guard around it: the clock that every wait reads, the
// interruption flag that a higher-priority requester raises, whether the video-processor console is
// shown (it moves the serial exchange to the video processor's port), and the traffic logs of the
// consoles that are open.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

#include "config/model/common/traffic_log.h"
#include "platform/win/clock.h"

namespace kav::link {

// Receives the bytes of a frame as they go on or come off the line (sent = true for outgoing).
using TrafficSink = std::function<void(std::span<const uint8_t> bytes, bool sent)>;

struct ExchangeContext {
    win::Clock& clock;
    const std::atomic<bool>* interruptRequested = nullptr;
    bool qivConsoleActive = false;
    // Set while the raw-command console is open: the frame sent and the reply frame (or "No Answer;").
    cfg::TLogLineSink rawConsoleLog = {};
    // Set while the video-processor console shows its traffic: the framed bytes sent and received.
    TrafficSink qivTrafficLog = {};

    bool InterruptRaised() const { return interruptRequested != nullptr && interruptRequested->load(); }
};

}  // namespace kav::link
