/*
 * Encodes pages in parallel yet hands them on in order. Each job enters a shared queue for the
 * workers, while its future joins a second queue that the submitting thread reads from the front.
 * That thread alone calls the writer, so a slow early page holds back later ones that are already
 * encoded.
 */
#include "player/foundation/pagepack/page_encode_pool.h"

#include <algorithm>

namespace kav::foundation {

PageEncodePool::PageEncodePool(PagePackWriter& writer, unsigned threads) : writer_(writer) {
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    workers_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

PageEncodePool::~PageEncodePool() {
    for (auto& worker : workers_)
        worker.request_stop();
    wake_.notify_all();
    workers_.clear();  // joins
}

void PageEncodePool::Submit(EncodeJob job) {
    std::packaged_task<std::vector<std::byte>()> task(std::move(job));
    inFlight_.push_back(task.get_future());
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    // With 4 workers, a ninth page in flight makes the caller wait, which bounds the encoded pages
    // held in memory.
    while (inFlight_.size() > 2 * workers_.size())
        AppendOldest();
}

void PageEncodePool::Drain() {
    while (!inFlight_.empty())
        AppendOldest();
}

void PageEncodePool::AppendOldest() {
    std::future<std::vector<std::byte>> oldest = std::move(inFlight_.front());
    // Removed before get(), so a job that threw is not waited for again by a later call.
    inFlight_.pop_front();
    writer_.AppendPage(oldest.get());
}

void PageEncodePool::Work(std::stop_token stop) {
    while (true) {
        std::packaged_task<std::vector<std::byte>()> task;
        {
            std::unique_lock lock(mutex_);
            // False only when a stop is requested and the queue is empty, so jobs still queued at
            // destruction are run first.
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
            task = std::move(jobs_.front());
            jobs_.pop_front();
        }
        task();
    }
}

}  // namespace kav::foundation
