#pragma once
// SIGTERM and SIGINT as events of the Qt event loop. The signals are blocked (BlockTerminationSignals,
// called before any thread starts, so that every thread inherits the mask) and read from a signalfd by
// a notifier on the thread that creates the reader: no code runs in signal context.
#include <functional>
#include <memory>

class QSocketNotifier;

namespace kav::app {

// Blocks SIGTERM and SIGINT in the calling thread and in the threads it starts later.
void BlockTerminationSignals();

class TerminationSignals {
  public:
    // `onSignal` runs on the creating thread's event loop with the signal's number, once per signal.
    explicit TerminationSignals(std::function<void(int)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool active() const { return fd_ >= 0; }

  private:
    void Read();

    // Owned by the creating thread.
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(int)> onSignal_;
};

}  // namespace kav::app
