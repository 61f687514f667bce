#pragma once
// A few owned threads that draw the horizontal bands of one draw call together with the calling
// thread. Bands write disjoint rows, so a pixel comes out the same whichever thread draws it.
//
// Between runs the threads sleep on a condition variable; a run wakes only as many as it has bands
// for, and the caller sleeps until the last band is drawn. Nothing polls: a thread costs CPU time
// only while it draws.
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
    // call has returned. One run at a time: a second caller waits for the first.
    void Run(int count, const std::function<void(int)>& band);

  private:
    void Work(const std::stop_token& stop);
    // Takes the next band of the current run, or -1; mutex_ held.
    int TakeLocked();
    // Draws bands of the current run until none is left; mutex_ held on entry and on return.
    void DrawBandsLocked(std::unique_lock<std::mutex>& lock);

    // Serialises whole runs.
    std::mutex runMutex_;
    // Guarded by mutex_: the current run and its progress.
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* band_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int unfinished_ = 0;  // bands of the current run not yet drawn
    // Made in the constructor, joined in the destructor.
    std::vector<std::jthread> workers_;
};

}  // namespace kav::d3d
