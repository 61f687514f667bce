#pragma once
// A few owned threads that draw the horizontal bands of one draw call together with the calling
// thread. Bands write disjoint rows, so a pixel comes out the same whichever thread draws it.
//
// Between runs the threads sleep on a futex; a run wakes them together with one call, and a caller whose
// bands are drawn before the threads' sleeps until the last of them returns. Nothing polls: a thread costs
// CPU time only while it draws. Within a run the bands are taken through one atomic counter, so that the
// pool's lock is taken once a run by each thread whatever the number of bands. Runs of several callers (the
// play-window thread and the areas' own threads) go on together: each caller draws the bands of its own run,
// and the threads help the oldest run first, so that no caller waits for another caller's run. The
// threads run as batch threads, so that waking them never stops the caller on its own core; and where
// the process has more processors than the pool has threads, they keep off the core of the caller that
// posted the last run, so that none of them is woken there to wait for the caller to sleep.
#include <sched.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kav::d3d {

class BandPool {
  public:
    // `threads` drawing threads in all, the caller included (at least 1).
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls band(i) for i in 0 .. count - 1 on the workers and the calling thread; returns when every
    // call has returned.
    void Run(int count, const std::function<void(int)>& band);

    // What the pool has drawn since it was made, for benchmarks: the runs handed over to its threads
    // (runs of one band, or on a pool of one thread, are drawn by their callers alone and not counted),
    // and the bands of those runs drawn by their callers and by the pool's threads. A run's bands are
    // all counted once its Run has returned.
    struct Counts {
        uint64_t runs = 0;
        uint64_t callerBands = 0;
        uint64_t threadBands = 0;
    };
    Counts counts() const;

  private:
    // One caller's run; lives on the caller's stack until no worker holds it any more.
    struct Job {
        Job(const std::function<void(int)>& b, int n) : band(&b), count(n) {}
        const std::function<void(int)>* const band;
        const int count;
        // Any thread: the next band to take; bands from `count` on are not there. On a cache line of
        // its own, apart from the fields only read while the bands are drawn.
        alignas(64) std::atomic<int> next{0};
        // Workers that took the job from jobs_ and still use it; raised under mutex_ while the job is
        // in jobs_, lowered by each such worker when it lets the job go.
        std::atomic<int> helpers{0};
    };

    void Work();
    // Keeps the threads off the caller's present core, when it is not the one they already keep off.
    void StepAsideFrom(int cpu);
    // The oldest run with a band left, held for the calling worker; null when there is none.
    Job* TakeJob();
    // Draws bands of `job` until none is left; answers how many it drew.
    static int DrawBands(Job& job);

    // Guarded by mutex_: the runs that may have bands not yet taken, oldest first.
    std::mutex mutex_;
    std::vector<Job*> jobs_;
    // Raised after each run is posted and when the pool ends; the workers sleep on it.
    std::atomic<uint32_t> posted_{0};
    // Raised whenever a job's last worker lets it go; callers waiting for their workers sleep on it.
    std::atomic<uint32_t> released_{0};
    std::atomic<bool> stopping_{false};
    // Any thread: the figures of counts(), raised once a run by each thread that drew bands of it.
    std::atomic<uint64_t> runs_{0};
    std::atomic<uint64_t> callerBands_{0};
    std::atomic<uint64_t> threadBands_{0};
    // Set in the constructor: the processors the threads were started on (those of the thread that made
    // the pool), and whether there are more of them than the pool's threads, so that leaving the caller's
    // core to the caller still leaves each drawing thread one of its own.
    cpu_set_t allowed_{};
    bool roomToStepAside_ = false;
    // Any caller: the core the threads were last set to keep off, -1 before the first run.
    std::atomic<int> asideFrom_{-1};
    // Made in the constructor, joined in the destructor.
    std::vector<std::thread> workers_;
};

}  // namespace kav::d3d
