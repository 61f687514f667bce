#include "platform/d3d/band_pool.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

namespace kav::d3d {

namespace {

// How long a thread polls before it sleeps: longer than the gap between two draw calls of a frame,
// far shorter than the gap between two frames.
constexpr auto kPollTime = std::chrono::microseconds(50);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Polls `ready` for a short while; true when it held.
template <typename Ready>
bool PollFor(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + kPollTime;
    while (true) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            Relax();
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
    }
}

}  // namespace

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
        if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1 && callerSleeping_)
            finished_.notify_one();
    }
}

void BandPool::Run(int count, const std::function<void(int)>& band) {
    if (count <= 0) return;
    std::lock_guard run(runMutex_);
    std::unique_lock lock(mutex_);
    band_ = &band;
    count_ = count;
    next_ = 0;
    unfinished_.store(count, std::memory_order_relaxed);
    runs_.fetch_add(1, std::memory_order_release);
    if (sleepingWorkers_ > 0) wake_.notify_all();
    DrawBandsLocked(lock);
    if (unfinished_.load(std::memory_order_acquire) != 0) {
        lock.unlock();
        PollFor([this] { return unfinished_.load(std::memory_order_acquire) == 0; });
        lock.lock();
        callerSleeping_ = true;
        finished_.wait(lock, [this] { return unfinished_.load(std::memory_order_acquire) == 0; });
        callerSleeping_ = false;
    }
    band_ = nullptr;
}

void BandPool::Prime() {
    std::lock_guard lock(mutex_);
    if (sleepingWorkers_ == 0) return;
    // Seen as a run without bands: the threads look for bands, find none and poll again.
    runs_.fetch_add(1, std::memory_order_release);
    wake_.notify_all();
}

void BandPool::Work(const std::stop_token& stop) {
    // Named so that profilers and benchmarks can tell the band threads apart.
    pthread_setname_np(pthread_self(), "kav-band");
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        const auto started = [this, &seen] { return runs_.load(std::memory_order_acquire) != seen; };
        if (!started()) {
            lock.unlock();
            const bool soon = PollFor(started);
            lock.lock();
            if (!soon) {
                ++sleepingWorkers_;
                const bool woken = wake_.wait(lock, stop, started);
                --sleepingWorkers_;
                if (!woken) return;
            }
        }
        seen = runs_.load(std::memory_order_acquire);
        DrawBandsLocked(lock);
    }
}

}  // namespace kav::d3d
