#pragma once
// Runs the Qt event loop until a condition holds, so that socket tests see the other end's bytes.
// The bound only stops a broken test; a passing test returns as soon as the condition holds.
#include <QCoreApplication>
#include <QEventLoop>
#include <functional>

namespace kav::testing {

inline bool PumpUntil(const std::function<bool()>& done, int rounds = 2000) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

// Lets every event already queued run (for checks that something did not happen).
inline void PumpPending(int rounds = 20) {
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace kav::testing
