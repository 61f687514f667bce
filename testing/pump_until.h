#pragma once
// Runs the calling thread's Qt event loop while a test waits for something posted to it; bounded by
// time as every wait in the tests is (testing/wait_until.h).
#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <thread>

#include "testing/wait_until.h"

namespace kav::testing {

// Processes events until `done` holds or `limit` has passed; returns whether `done` holds. Between
// passes the thread rests a moment, so that the threads the test waits for get the processor.
template <typename Pred>
bool PumpUntil(Pred&& done, std::chrono::steady_clock::duration limit = kWaitLimit) {
    return StepUntil(
        done,
        [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        },
        limit);
}

// Processes whatever arrives during `span` (for checks that something did not happen).
inline void PumpPending(std::chrono::milliseconds span = std::chrono::milliseconds(100)) {
    PumpUntil([] { return false; }, span);
}

}  // namespace kav::testing
