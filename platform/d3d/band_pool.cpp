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

int BandPool::TakeLocked() {
    if (band_ == nullptr || next_ >= count_) return -1;
    return next_++;
}

void BandPool::DrawBandsLocked(std::unique_lock<std::mutex>& lock) {
    for (int i = TakeLocked(); i >= 0; i = TakeLocked()) {
        const std::function<void(int)>& band = *band_;
        lock.unlock();
        band(i);
        lock.lock();
        if (--unfinished_ == 0) finished_.notify_one();
    }
}

void BandPool::Run(int count, const std::function<void(int)>& band) {
    if (count <= 0) return;
    std::lock_guard run(runMutex_);
    std::unique_lock lock(mutex_);
    band_ = &band;
    count_ = count;
    next_ = 0;
    unfinished_ = count;
    // The caller draws too: only the bands beyond its first need a woken thread.
    const int helpers = std::min(count - 1, static_cast<int>(workers_.size()));
    if (helpers == static_cast<int>(workers_.size())) {
        wake_.notify_all();
    } else {
        for (int i = 0; i < helpers; ++i)
            wake_.notify_one();
    }
    DrawBandsLocked(lock);
    finished_.wait(lock, [this] { return unfinished_ == 0; });
    band_ = nullptr;
}

void BandPool::Work(const std::stop_token& stop) {
    // Named so that profilers and benchmarks can tell the band threads apart.
    pthread_setname_np(pthread_self(), "kav-band");
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return band_ != nullptr && next_ < count_; }))
        DrawBandsLocked(lock);
}

}  // namespace kav::d3d
