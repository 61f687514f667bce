/*
 * Steps NextPlayWindow along a bitmap: each call returns the window's start, moves shown on by the
 * window size and sets end once another full window would pass the length.
 */
#include "player/model/core/play_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::model {
namespace {

TEST(PlayWindow, WindowsRunDownTheBitmapAndEndBeforeOneWouldNotFit) {
    // For size 100 and length 250, shown is 200 after the second call and 200 + 100 > 250 sets
    // end; a third call still returns 200.
    const struct {
        int32_t size;
        int32_t length;
        std::vector<int32_t> starts;
        std::vector<bool> ends;
    } cases[] = {
        {100, 250, {0, 100, 200}, {false, true, true}},
        {100, 300, {0, 100, 200}, {false, false, true}},
        {50, 40, {0, 50}, {true, true}},
        {10, 0, {0}, {true}},
    };
    for (const auto& c : cases) {
        int32_t shown = 0;
        bool end = false;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(NextPlayWindow(shown, end, c.size, c.length), c.starts[i]) << c.length << " #" << i;
            EXPECT_EQ(end, c.ends[i]) << c.length << " #" << i;
            EXPECT_EQ(shown, c.starts[i] + c.size);
        }
    }
}

}  // namespace
}  // namespace kav::model
