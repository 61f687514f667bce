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
    wake_.notify_all();
    workers_.clear();  // joins
}

int BandPool::TakeLocked() {
    if (band_ == nullptr || next_ >= count_) return -1;
    return next_++;
}

void BandPool::Run(int count, const std::function<void(int)>& band) {
    if (count <= 0) return;
    std::lock_guard run(runMutex_);
    std::unique_lock lock(mutex_);
    band_ = &band;
    count_ = count;
    next_ = 0;
    unfinished_ = count;
    wake_.notify_all();
    for (int i = TakeLocked(); i >= 0; i = TakeLocked()) {
        lock.unlock();
        band(i);
        lock.lock();
        --unfinished_;
    }
    finished_.wait(lock, [this] { return unfinished_ == 0; });
    band_ = nullptr;
}

void BandPool::Work(const std::stop_token& stop) {
    // Named so that profilers and benchmarks can tell the band threads apart.
    pthread_setname_np(pthread_self(), "kav-band");
    std::unique_lock lock(mutex_);
    while (true) {
        int i = -1;
        if (!wake_.wait(lock, stop, [this, &i] { return (i = TakeLocked()) >= 0; })) return;
        const std::function<void(int)>& band = *band_;
        lock.unlock();
        band(i);
        lock.lock();
        if (--unfinished_ == 0) finished_.notify_all();
    }
}

}  // namespace kav::d3d
