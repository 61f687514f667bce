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

TEST(Floor, EqualsStdFloorBitForBit) {
    auto same = [](float x) {
        const float expected = std::floor(x);
        return std::isnan(expected) ? std::isnan(Floor(x))
                                    : std::bit_cast<uint32_t>(Floor(x)) == std::bit_cast<uint32_t>(expected);
    };
    for (const float x : {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.999999f, -2.000001f, 8388607.5f,
                          -8388607.5f, 8388608.0f, -8388609.0f, 3e9f, -3e9f, INFINITY, -INFINITY, NAN}) {
        ASSERT_TRUE(same(x)) << x;
    }
    // A spread of every float bit pattern, both signs.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(bits));
        ASSERT_TRUE(same(x)) << x;
    }
}

}  // namespace
}  // namespace kav::d3d
