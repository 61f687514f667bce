#include "common/pcap/full_queue_wait.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace kav::common {

bool Retryable(int error) {
    return error == ENOBUFS || error == EAGAIN || error == EINTR;
}

FullQueueWait::FullQueueWait(int fd) : fd_(fd), stalledSince_(std::chrono::steady_clock::now()) {}

bool FullQueueWait::Wait() {
    const auto now = std::chrono::steady_clock::now();
    if (now - stalledSince_ >= kFullQueueGiveUp) return false;
    const auto wait = next_;
    next_ = std::min(next_ * 2, kLongestWait);
    const auto end = now + wait;
    // A socket whose own buffer is full says when it has room again; the interface's queue tells the
    // socket nothing, so the wait runs its time.
    if (fd_ >= 0) {
        pollfd room{fd_, POLLOUT, 0};
        const timespec timeout{0, static_cast<long>(std::chrono::nanoseconds(wait).count())};
        ::ppoll(&room, 1, &timeout, nullptr);
    }
    for (auto left = end - std::chrono::steady_clock::now(); left > decltype(left)::zero();
         left = end - std::chrono::steady_clock::now()) {
        const timespec rest{
            0, static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count())};
        ::nanosleep(&rest, nullptr);
    }
    return true;
}

void FullQueueWait::Progressed() {
    next_ = kFirstWait;
    stalledSince_ = std::chrono::steady_clock::now();
}

}  // namespace kav::common
