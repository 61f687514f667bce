#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "platform/d3d/pixel.h"

namespace kav::d3d {
namespace {

uint32_t NearbyByte(float x) {
    return static_cast<uint32_t>(std::nearbyint(std::clamp(x, 0.0f, 1.0f) * 255.0f));
}

TEST(ToByte, RoundsLikeNearbyint) {
    // Every level, every half between levels and their float neighbours, where rounding decides.
    for (int twice = 0; twice <= 510; ++twice) {
        const float level = static_cast<float>(twice) * 0.5f / 255.0f;
        for (const float x : {level, std::nextafter(level, 0.0f), std::nextafter(level, 1.0f)})
            ASSERT_EQ(ToByte(x), NearbyByte(x)) << x;
    }
    // A spread of every float from 0 to 1.
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    for (uint32_t bits = 0; bits <= one; bits += 101) {
        const float x = std::bit_cast<float>(bits);
        ASSERT_EQ(ToByte(x), NearbyByte(x)) << x;
    }
}

TEST(ToByte, ClampsOutsideZeroToOne) {
    EXPECT_EQ(ToByte(-0.3f), 0u);
    EXPECT_EQ(ToByte(1.7f), 255u);
    EXPECT_EQ(ToByte(0.5f), 128u);  // 127.5 goes to the even level
}

}  // namespace
}  // namespace kav::d3d
