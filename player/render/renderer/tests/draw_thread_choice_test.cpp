#include "player/render/renderer/draw_thread_choice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kav::render {
namespace {

using std::chrono::milliseconds;

// `frames` frames in a row, each drawn in `busy` ms and begun `tick` ms after the one before, then
// the threads expected for the next frame.
struct FrameRun {
    int frames;
    int busy;
    int tick;
    int threads;
};

struct Case {
    std::string name;
    int most;
    std::vector<FrameRun> runs;
};

// Windows are 32 frames; a window in bands goes to one thread when its drawing times the threads is
// below 0.9 of its ticks, a window on one thread goes back above 0.7 of them, a frame on one thread
// goes back at once above 0.9 of its tick.
const std::vector<Case> kCases = {
    // 2 ms x 4 threads = 8 ms of a 16 ms tick: below 14.4 ms once the window is full.
    {"light frames go to one thread after a window", 4, {{31, 2, 16, 4}, {1, 2, 16, 1}}},
    // 4 ms x 4 = 16 ms, above 14.4 ms: one thread might miss the tick.
    {"frames that one thread might not draw in time stay in bands", 4, {{320, 4, 16, 4}}},
    // 11 ms of 16 stays below 11.2 ms window after window.
    {"one thread below 0.7 of the tick stays", 4, {{32, 2, 16, 1}, {320, 11, 16, 1}}},
    // 12 ms is above 11.2 ms: back after the window; the next try waits one window, the one after two.
    {"one thread above 0.7 of the tick goes back, each try later",
     4,
     {{32, 2, 16, 1},
      {31, 12, 16, 1},
      {1, 12, 16, 4},
      {32, 2, 16, 4},
      {32, 2, 16, 1},
      {32, 12, 16, 4},
      {64, 2, 16, 4},
      {32, 2, 16, 1}}},
    // 15 ms is above 14.4 ms of its tick.
    {"a near miss goes back at once", 4, {{32, 2, 16, 1}, {5, 3, 16, 1}, {1, 15, 16, 4}}},
    // A try that holds resets the wait: after it, a failure waits one window again.
    {"a try that holds makes the next wait short again",
     4,
     {{32, 2, 16, 1},
      {32, 12, 16, 4},
      {64, 2, 16, 1},
      {32, 2, 16, 1},
      {32, 12, 16, 4},
      {32, 2, 16, 4},
      {32, 2, 16, 1}}},
    // Ticks of 10 s count as 100 ms: 80 ms frames take more than 0.7 of them.
    {"a long gap between frames counts as a short one", 4, {{32, 2, 16, 1}, {32, 80, 10000, 4}}},
    {"a device of one thread keeps it", 1, {{64, 1, 16, 1}, {32, 90, 16, 1}}},
    // Two threads: 7 ms x 2 = 14 ms is below 14.4 ms.
    {"two threads at hand", 2, {{31, 7, 16, 2}, {1, 7, 16, 1}}},
};

TEST(DrawThreadChoiceTest, FollowsWhatTheFramesTake) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DrawThreadChoice choice(c.most);
        EXPECT_EQ(choice.threads(), c.most);
        int step = 0;
        for (const FrameRun& run : c.runs) {
            int threads = choice.threads();
            for (int i = 0; i < run.frames; ++i)
                threads = choice.Frame(milliseconds(run.busy), milliseconds(run.tick));
            EXPECT_EQ(threads, run.threads) << "after run " << step;
            EXPECT_EQ(choice.threads(), run.threads) << "after run " << step;
            ++step;
        }
    }
}

}  // namespace
}  // namespace kav::render
