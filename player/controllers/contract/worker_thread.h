#pragma once
// Owned worker threads of the controllers: a std::jthread whose body sees a stop token, a record of
// whether the body has ended, and a bounded wait for that end. Every loop of a worker sleeps on the
// injected clock with its stop token, so a stop request ends it at the next pass.
#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

#include "player/controllers/contract/controller_environment.h"

namespace kav::controllers {

class TWorkerThread {
  public:
    TWorkerThread() = default;
    // Requests the stop and joins.
    ~TWorkerThread();
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    // Starts the body on a new thread; an exception out of the body ends the thread quietly.
    void Start(std::function<void(std::stop_token)> body);
    // Asks the body to end (its sleeps on the clock return at once).
    void Terminate();
    bool Started() const { return thread_.joinable(); }
    bool Finished() const { return finished_.load(); }
    // Terminates, then waits in steps of `step` on the environment's clock, pumping the caller's
    // messages, until the body has ended or the environment's wait bound has passed; joins when the
    // body has ended. True when it ended (also when it had ended before or never started).
    bool TerminateAndWait(const ControllerEnvironment& env,
                          std::chrono::milliseconds step = std::chrono::milliseconds(10));

  private:
    std::jthread thread_;
    std::atomic<bool> finished_{false};
};

// Runs `pass` until it answers false or a stop is requested, sleeping `period` on the clock between
// passes.
void RunPasses(std::stop_token stop, kav::win::Clock& clock, std::chrono::milliseconds period,
               const std::function<bool()>& pass);

// Waits in steps of `step` on the environment's clock, pumping the caller's messages, until `ready`
// answers true (true) or the environment's wait bound has passed (false).
bool WaitUntil(const ControllerEnvironment& env, std::chrono::milliseconds step,
               const std::function<bool()>& ready);

}  // namespace kav::controllers
