#pragma once
// Runs the calling thread's Qt event loop while a test waits for something posted to it.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <chrono>

namespace kav::testing {

// Processes events until `done` holds or `limit` has passed; returns whether `done` holds.
template <typename Pred>
bool PumpUntil(Pred&& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Processes whatever arrives during `span` (for checks that something did not happen).
inline void PumpPending(std::chrono::milliseconds span = std::chrono::milliseconds(100)) {
    PumpUntil([] { return false; }, span);
}

}  // namespace kav::testing
