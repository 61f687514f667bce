#pragma once
// How many threads draw the play frames. Waking the band threads, handing them rows and meeting again
// costs CPU time at every frame (a frame drawn in bands takes about a fifth more CPU than on one
// thread), which buys nothing while one thread draws the frame well within its tick. The frames go to
// the bands at first; when the frames drawn in bands would take less than a tick even on one thread,
// the next frames are drawn on the play-window thread alone, and they stay there while they take at
// most 0.7 of the tick. A frame that nearly misses its tick, or a window of frames above 0.7 of it,
// goes back to the bands, and the next try on one thread waits twice as long as the one before.
#include <chrono>

namespace kav::render {

class DrawThreadChoice {
  public:
    // Frames weighed together before a change.
    static constexpr int kWindow = 32;
    // The share of the ticks a window of frames on one thread may take and stay there.
    static constexpr double kKeepShare = 0.7;
    // The share of its tick a frame may take, and that a window drawn in bands may take times the
    // threads, before one thread is tried (a thread draws at most that many times slower than all).
    static constexpr double kNearMissShare = 0.9;
    // Longest wait before the next try on one thread, in windows.
    static constexpr int kLongestWait = 16;
    // Ticks longer than this are counted as this long: a frame after a pause says nothing of the pace.
    static constexpr std::chrono::milliseconds kLongestTick{100};

    // `most`: the drawing threads at hand, the play-window thread included (1 or more).
    explicit DrawThreadChoice(int most);

    // One composed frame whose drawing took `busy` and began `tick` after the composed frame before.
    // Answers the drawing threads for the next frame.
    int Frame(std::chrono::nanoseconds busy, std::chrono::nanoseconds tick);
    int threads() const { return threads_; }

  private:
    void StartWindow();
    void BackToBands();

    // Owned by the play-window thread.
    int most_;
    int threads_;
    int frames_ = 0;  // in the present window
    std::chrono::nanoseconds busy_{0};
    std::chrono::nanoseconds ticks_{0};
    int wait_ = 0;      // windows in bands before the next try on one thread
    int nextWait_ = 1;  // the wait after the next failed try
};

}  // namespace kav::render
