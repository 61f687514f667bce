#include <gtest/gtest.h>

#include <limits>

#include "player/video/video/decoder_threads.h"

namespace kav::playcontrol {
namespace {

TEST(DecoderThreadsTest, FollowThePixelRateWithinTheCores) {
    struct Case {
        int width;
        int height;
        double rate;
        int cores;
        int threads;
    };
    const Case cases[] = {
        {1920, 1080, 25, 8, 1},    // full HD at the usual rates: one thread
        {1920, 1080, 30, 8, 1},    // exactly one thread's share
        {1920, 1080, 30.5, 8, 2},  // a little more takes another thread
        {1920, 1080, 60, 8, 2},    //
        {3840, 2160, 30, 8, 4},    //
        {3840, 2160, 60, 8, 8},    //
        {3840, 2160, 60, 4, 4},    // never more than the cores
        {7680, 4320, 60, 16, 16},  //
        {640, 360, 25, 8, 1},      // small pictures: still one
        {1, 1, 1, 8, 1},           //
        {3840, 2160, 0, 8, 4},     // an unknown rate counts as 30
        {3840, 2160, -1, 8, 4},    //
        {3840, 2160, std::numeric_limits<double>::quiet_NaN(), 8, 4},
        {3840, 2160, std::numeric_limits<double>::infinity(), 8, 4},
        {0, 1080, 25, 8, 8},      // an unknown size: every core
        {1920, 0, 25, 6, 6},      //
        {1920, 1080, 25, 0, 1},   // no core count: one thread
        {3840, 2160, 60, -3, 1},  //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecoderThreadsFor(c.width, c.height, c.rate, c.cores), c.threads)
            << c.width << "x" << c.height << " at " << c.rate << " on " << c.cores;
    }
}

}  // namespace
}  // namespace kav::playcontrol
