/*
 * Checks how large one picture dimension may be when the pixel clock, the other dimension, the
 * refresh rate and the blanking are fixed.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/limits/pixel_clock.h"

namespace kav::vp {
namespace {

TEST(PixelClockTest, BoundOfTheOtherDimension) {
    struct Case {
        uint32_t clock;
        int64_t size;
        uint32_t blankSame;
        int64_t rate;
        uint32_t blankOther;
        std::optional<int64_t> bound;
    };
    // The first row gives 165e6 / 1920 / 60 = 1432, rounded down. A zero size or rate gives no
    // bound instead of a division by zero.
    const Case cases[] = {
        {165, 1920, 0, 60, 0, 1432},        {300, 3840, 0, 30, 0, 2604},
        {165, 1920, 160, 60, 45, 1277},  // 165e6 / 2080 / 60 = 1322, less the blanking
        {1, 1920, 0, 60, 100, -92},      // not even the blanking fits
        {600, 4096, 0, 60, 0, 2441},        {165, 0, 0, 60, 0, std::nullopt},
        {165, 1920, 0, 0, 0, std::nullopt}, {65535, 1, 0, 1, 0, 65535000000},  // no 32-bit overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PixelClockBound(c.clock, c.size, c.blankSame, c.rate, c.blankOther), c.bound)
            << c.clock << " " << c.size << " " << c.rate;
    }
}

}  // namespace
}  // namespace kav::vp
