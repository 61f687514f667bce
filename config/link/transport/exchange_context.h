#pragma once
// What an exchange needs from the link guard around it: the clock that every wait reads, the
// interruption flag that a higher-priority requester raises, and whether the video-processor
// console is shown (it moves the serial exchange to the video processor's port).
#include <atomic>

#include "platform/win/clock.h"

namespace kav::link {

struct ExchangeContext {
    win::Clock& clock;
    const std::atomic<bool>* interruptRequested = nullptr;
    bool qivConsoleActive = false;

    bool InterruptRaised() const { return interruptRequested != nullptr && interruptRequested->load(); }
};

}  // namespace kav::link
