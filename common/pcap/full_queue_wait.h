#pragma once
// Waiting out a full transmit queue. An interface whose queue is full refuses frames for a moment
// (ENOBUFS, EAGAIN) while it drains onto the wire; a batch must still go out whole and in order, so the
// sender tries again, but after a wait that grows from a fraction of a millisecond to a few, polling
// the socket for room meanwhile, instead of asking the kernel again and again. A queue that takes
// nothing for kFullQueueGiveUp is stuck (or its link is gone): the batch is given up.
#include <chrono>

namespace kav::common {

// The send failed for a moment only.
bool Retryable(int error);

class FullQueueWait {
  public:
    static constexpr std::chrono::microseconds kFirstWait{50};
    static constexpr std::chrono::microseconds kLongestWait{2000};
    static constexpr std::chrono::milliseconds kFullQueueGiveUp{200};

    // `fd` is the sending socket, polled for room; -1 when there is none to poll.
    explicit FullQueueWait(int fd);

    // Waits before the next try; false, without waiting, once the queue has taken nothing for
    // kFullQueueGiveUp.
    bool Wait();
    // The queue took frames since the last try: the next wait is short again, and the time without
    // progress starts anew.
    void Progressed();

  private:
    // The waits of one batch, on the thread that sends it.
    int fd_;
    std::chrono::microseconds next_ = kFirstWait;
    std::chrono::steady_clock::time_point stalledSince_;
};

}  // namespace kav::common
