#include "platform/d3d/band_pool.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <climits>

#include "platform/d3d/futex.h"

namespace kav::d3d {

BandPool::BandPool(int threads) {
    CPU_ZERO(&allowed_);
    roomToStepAside_ = ::sched_getaffinity(0, sizeof allowed_, &allowed_) == 0 &&
                       CPU_COUNT(&allowed_) > std::max(threads, 1);
    for (int i = 1; i < std::max(threads, 1); ++i)
        workers_.emplace_back([this] { Work(); });
}

BandPool::~BandPool() {
    stopping_ = true;
    posted_.fetch_add(1);
    Wake(posted_, INT_MAX);
    for (std::thread& worker : workers_)
        worker.join();
}

int BandPool::DrawBands(Job& job) {
    int drawn = 0;
    for (int i = job.next.fetch_add(1, std::memory_order_relaxed); i < job.count;
         i = job.next.fetch_add(1, std::memory_order_relaxed)) {
        (*job.band)(i);
        ++drawn;
    }
    return drawn;
}

BandPool::Counts BandPool::counts() const {
    return Counts{runs_.load(std::memory_order_relaxed), callerBands_.load(std::memory_order_relaxed),
                  threadBands_.load(std::memory_order_relaxed)};
}

void BandPool::Run(int count, const std::function<void(int)>& band) {
    if (count <= 0) return;
    Job job(band, count);
    // The caller draws too: only the bands beyond its first need a woken thread.
    const int helpers = std::min(count - 1, static_cast<int>(workers_.size()));
    if (helpers > 0) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(&job);
        }
        if (roomToStepAside_) StepAsideFrom(::sched_getcpu());
        posted_.fetch_add(1);
        Wake(posted_, helpers);
    }
    const int drawn = DrawBands(job);
    if (helpers == 0) return;
    runs_.fetch_add(1, std::memory_order_relaxed);
    callerBands_.fetch_add(static_cast<uint64_t>(drawn), std::memory_order_relaxed);
    {
        // Every band is taken: no worker takes the job from here on.
        std::lock_guard lock(mutex_);
        std::erase(jobs_, &job);
    }
    // A worker still drawing a band holds the job until the band returns.
    for (;;) {
        const uint32_t seen = released_.load();
        if (job.helpers.load() == 0) return;
        SleepWhile(released_, seen);
    }
}

void BandPool::StepAsideFrom(int cpu) {
    // The caller moves between cores now and then, not at every run: the threads' processors are set
    // again only when it has. A thread woken on the caller's core, as the kernel often places a thread
    // woken by a busy one, would wait there while the caller draws and draw nothing of the run.
    if (cpu < 0 || asideFrom_.exchange(cpu, std::memory_order_relaxed) == cpu) return;
    cpu_set_t others = allowed_;
    CPU_CLR(cpu, &others);
    for (std::thread& worker : workers_)
        ::pthread_setaffinity_np(worker.native_handle(), sizeof others, &others);
}

BandPool::Job* BandPool::TakeJob() {
    std::lock_guard lock(mutex_);
    while (!jobs_.empty()) {
        Job* job = jobs_.front();
        if (job->next.load(std::memory_order_relaxed) < job->count) {
            job->helpers.fetch_add(1);
            return job;
        }
        // Every band of it is taken: its caller waits for the bands still drawn.
        jobs_.erase(jobs_.begin());
    }
    return nullptr;
}

void BandPool::Work() {
    // Named so that profilers and benchmarks can tell the band threads apart.
    pthread_setname_np(pthread_self(), "kav-band");
    // A batch thread does not take the processor from the thread that woke it: woken on the caller's
    // own core, it would otherwise stop the caller right after the wake-up, and the caller would draw
    // none of its run's bands while it waits to run again (with four threads only three drawing).
    // Idle cores still take a woken band thread at once; the policy needs no privilege.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    for (;;) {
        // Read before the runs are looked at: a run posted after the look changes it, and the wait
        // below returns at once.
        const uint32_t seen = posted_.load();
        if (stopping_) return;
        if (Job* job = TakeJob()) {
            threadBands_.fetch_add(static_cast<uint64_t>(DrawBands(*job)), std::memory_order_relaxed);
            // The job is not touched after this: its caller may end it at once.
            if (job->helpers.fetch_sub(1) == 1) {
                released_.fetch_add(1);
                Wake(released_, INT_MAX);
            }
            continue;
        }
        SleepWhile(posted_, seen);
    }
}

}  // namespace kav::d3d
