#pragma once
// The message queue of a video thread: other threads post to it, the thread peeks without blocking.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace kav::playcontrol {

// Posted by the video texture to its video thread: preload the next video.
inline constexpr uint32_t kPreloadNextVideoMessage = 43773;

struct TThreadMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    friend bool operator==(const TThreadMessage&, const TThreadMessage&) = default;
};

class TThreadMessageQueue {
  public:
    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        std::lock_guard lock(mutex_);
        messages_.push_back({message, wParam, lParam});
    }
    // The oldest message, removed from the queue; nothing when the queue is empty.
    std::optional<TThreadMessage> Peek() {
        std::lock_guard lock(mutex_);
        if (messages_.empty()) return std::nullopt;
        TThreadMessage m = messages_.front();
        messages_.pop_front();
        return m;
    }

  private:
    std::mutex mutex_;
    std::deque<TThreadMessage> messages_;
};

}  // namespace kav::playcontrol
