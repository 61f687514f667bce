#pragma once
// Encodes the pages of a pack on a few threads of its own and hands them to the pack writer in page
// order. The pages themselves are drawn by the caller (drawing is not thread-safe); each submitted
// job only converts and encodes a picture it owns.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "player/foundation/pagepack/page_pack_writer.h"

namespace kav::foundation {

class PageEncodePool {
  public:
    using EncodeJob = std::function<std::vector<std::byte>()>;

    // `threads` 0: one per core, at most 8.
    explicit PageEncodePool(PagePackWriter& writer, unsigned threads = 0);
    // Stops the workers; pages not yet appended are dropped (the unfinished pack is discarded by its
    // writer).
    ~PageEncodePool();
    PageEncodePool(const PageEncodePool&) = delete;
    PageEncodePool& operator=(const PageEncodePool&) = delete;

    // Queues the next page. While more pages than twice the thread count are in flight, waits for the
    // oldest and appends it. Rethrows what an encoding or the writer threw.
    void Submit(EncodeJob job);
    // Waits for every queued page and appends them in order. Rethrows as Submit does.
    void Drain();

    unsigned threadCount() const { return static_cast<unsigned>(workers_.size()); }

  private:
    void AppendOldest();
    void Work(std::stop_token stop);

    // Owned by the submitting thread.
    PagePackWriter& writer_;
    std::deque<std::future<std::vector<std::byte>>> inFlight_;

    // Guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::packaged_task<std::vector<std::byte>()>> jobs_;

    // Made in the constructor, joined in the destructor; last, so they stop before the rest goes.
    std::vector<std::jthread> workers_;
};

}  // namespace kav::foundation
