/*
 * Runs one body at a time on a jthread: the stop token carries the request in, finished_ carries
 * the end out, and waiting polls that flag so that the caller can keep pumping messages.
 */
#include "player/controllers/contract/worker_thread.h"

namespace kav::controllers {

TWorkerThread::~TWorkerThread() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void TWorkerThread::Start(std::function<void(std::stop_token)> body) {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    // Cleared only after the former body is joined, or its last write could mark the new one as
    // finished.
    finished_ = false;
    thread_ = std::jthread([this, body = std::move(body)](std::stop_token stop) {
        try {
            body(stop);
        } catch (...) {
            // The thread ends; its owner sees it finished.
        }
        finished_ = true;
    });
}

void TWorkerThread::Terminate() {
    if (thread_.joinable()) thread_.request_stop();
}

bool TWorkerThread::TerminateAndWait(const ControllerEnvironment& env, std::chrono::milliseconds step) {
    if (!thread_.joinable()) return true;
    thread_.request_stop();
    // After a timeout the thread stays joinable, and the destructor or the next Start joins it
    // without a bound.
    if (!WaitUntil(env, step, [this] { return finished_.load(); })) return false;
    thread_.join();
    return true;
}

void RunPasses(std::stop_token stop, kav::win::Clock& clock, std::chrono::milliseconds period,
               const std::function<bool()>& pass) {
    while (!stop.stop_requested()) {
        if (!pass()) return;
        if (!clock.SleepFor(period, stop)) return;
    }
}

bool WaitUntil(const ControllerEnvironment& env, std::chrono::milliseconds step,
               const std::function<bool()>& ready) {
    auto& clock = env.Clock();
    const auto start = clock.Steady();
    while (!ready()) {
        // Asked once more, since the condition may have come true after the loop's own check.
        if (clock.Steady() - start >= env.waitBound) return ready();
        env.PumpMessages();
        clock.SleepFor(step);
    }
    return true;
}

}  // namespace kav::controllers
