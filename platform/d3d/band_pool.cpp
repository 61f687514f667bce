#include "platform/d3d/band_pool.h"

#include <pthread.h>

#include <algorithm>

namespace kav::d3d {

BandPool::BandPool(int threads) {
    for (int i = 1; i < std::max(threads, 1); ++i)
        workers_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

BandPool::~BandPool() {
    for (std::jthread& worker : workers_)
        worker.request_stop();
    {
        std::lock_guard lock(mutex_);  // no worker is between its check and its wait
    }
    wake_.notify_all();
    workers_.clear();  // joins
}

int BandPool::TakeLocked(Job& job) {
    if (job.next >= job.count) return -1;
    const int i = job.next++;
    if (job.next == job.count) std::erase(jobs_, &job);
    return i;
}

void BandPool::DrawLocked(Job& job, int i, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    (*job.band)(i);
    lock.lock();
    // Told under the lock: the caller cannot see the count and end the job before this returns.
    if (--job.unfinished == 0) job.finished.notify_one();
}

void BandPool::Run(int count, const std::function<void(int)>& band) {
    if (count <= 0) return;
    Job job{&band, count, 0, count, {}};
    std::unique_lock lock(mutex_);
    jobs_.push_back(&job);
    // The caller draws too: only the bands beyond its first need a woken thread.
    const int helpers = std::min(count - 1, static_cast<int>(workers_.size()));
    if (helpers == static_cast<int>(workers_.size())) {
        wake_.notify_all();
    } else {
        for (int i = 0; i < helpers; ++i)
            wake_.notify_one();
    }
    for (int i = TakeLocked(job); i >= 0; i = TakeLocked(job))
        DrawLocked(job, i, lock);
    job.finished.wait(lock, [&job] { return job.unfinished == 0; });
}

void BandPool::Work(const std::stop_token& stop) {
    // Named so that profilers and benchmarks can tell the band threads apart.
    pthread_setname_np(pthread_self(), "kav-band");
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
        Job& job = *jobs_.front();
        DrawLocked(job, TakeLocked(job), lock);
    }
}

}  // namespace kav::d3d
