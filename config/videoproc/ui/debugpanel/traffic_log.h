#pragma once
// The console's traffic log: while the log is switched on, every frame the link sends to or receives
// from a video processor is written as the log's lines (time, length, bytes in rows of 12, a line of
// dashes after a received frame) and kept until the debug panel takes them.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/link/transport/exchange_context.h"
#include "platform/win/clock.h"

namespace kav::vp {

class TQIVTrafficLog {
  public:
    TQIVTrafficLog();

    // The sink the link guard gives the exchanges (called on the worker thread). It logs while `on`
    // is set; `on` and `clock` outlive every copy of the sink (the library's shared state and clock),
    // the lines live as long as the last copy.
    link::TrafficSink Sink(const std::atomic<bool>& on, const win::Clock& clock) const;

    // The lines logged since the last call (user-interface thread).
    std::vector<std::string> Take();

  private:
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> pending;  // under mutex
    };
    std::shared_ptr<Lines> lines_;
};

}  // namespace kav::vp
