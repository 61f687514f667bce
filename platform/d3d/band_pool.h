#pragma once
// A few owned threads that draw the horizontal bands of one draw call together with the calling
// thread. Bands write disjoint rows, so a pixel comes out the same whichever thread draws it.
//
// Between runs the threads sleep on a condition variable; a run wakes only as many as it has bands
// for, and the caller sleeps until the last band is drawn. Nothing polls: a thread costs CPU time
// only while it draws. Runs of several callers (the play-window thread and the areas' own threads)
// go on together: each caller draws the bands of its own run, and the threads help the oldest run
// first, so that no caller waits for another caller's run.
#include <condition_variable>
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

  private:
    // One caller's run; lives on the caller's stack until its last band has returned.
    struct Job {
        const std::function<void(int)>* band;
        int count;
        int next = 0;
        int unfinished;  // bands not yet returned
        std::condition_variable finished;
    };

    void Work(const std::stop_token& stop);
    // The next band of `job`, or -1; a job whose last band is taken leaves jobs_. mutex_ held.
    int TakeLocked(Job& job);
    // Draws band `i` of `job` with mutex_ released; mutex_ held on entry and on return.
    static void DrawLocked(Job& job, int i, std::unique_lock<std::mutex>& lock);

    // Guarded by mutex_: the runs with bands not yet taken, oldest first.
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::vector<Job*> jobs_;
    // Made in the constructor, joined in the destructor.
    std::vector<std::jthread> workers_;
};

}  // namespace kav::d3d
