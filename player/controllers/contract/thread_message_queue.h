#pragma once
// The message queue of a worker thread, owned from the thread's start so that a message posted
// before the thread first looks is not lost.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace kav::controllers {

class ThreadMessageQueue {
  public:
    void Post(uint32_t message) {
        std::lock_guard guard(mutex_);
        queue_.push_back(message);
    }
    // The oldest waiting message, taken off the queue.
    std::optional<uint32_t> Take() {
        std::lock_guard guard(mutex_);
        if (queue_.empty()) return std::nullopt;
        const uint32_t message = queue_.front();
        queue_.pop_front();
        return message;
    }

  private:
    std::mutex mutex_;
    std::deque<uint32_t> queue_;
};

}  // namespace kav::controllers
