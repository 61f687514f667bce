/*
 * Checks Yv12ToArgb twice: for every Y, U, V triple against a floating-point reference, and for a
 * few samples against literal colours. The exhaustive test accepts either neighbour when a value
 * lies on a half; the literal table settles that such values round up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/d3d/yv12.h"

namespace kav::d3d {
namespace {

// BT.601 limited range in floating point, unrounded: red, green, blue.
struct Real {
    double r, g, b;
};

// Results are not clamped: Y 0 with neutral chroma gives about -18.63 in each channel, so the
// caller has to clamp before comparing.
Real Bt601(int y, int u, int v) {
    const double c = 1.164383 * (y - 16);
    return {c + 1.596027 * (v - 128), c - 0.391762 * (u - 128) - 0.812968 * (v - 128),
            c + 2.017232 * (u - 128)};
}

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Every sample: each channel is the real value rounded to the nearest level and clamped; a value
// that lies on a half (within floating-point error) may go either way.
TEST(Yv12ToArgb, EverySampleRoundsTheRealValue) {
    int checked = 0;
    for (int y = 0; y < 256; ++y) {
        for (int u = 0; u < 256; ++u) {
            for (int v = 0; v < 256; ++v) {
                const uint32_t argb =
                    Yv12ToArgb(static_cast<uint8_t>(y), static_cast<uint8_t>(u), static_cast<uint8_t>(v));
                // The assertions in these loops are fatal, so a broken conversion stops at its
                // first bad sample and does not report millions.
                ASSERT_EQ(argb >> 24, 0xFFu);
                const Real real = Bt601(y, u, v);
                const double values[3] = {real.r, real.g, real.b};
                const int shifts[3] = {16, 8, 0};
                for (int i = 0; i < 3; ++i) {
                    const double clamped = std::clamp(values[i], 0.0, 255.0);
                    // A value clamped to 0 or 255 has no fraction and so takes the exact
                    // comparison below.
                    const double fraction = clamped - std::floor(clamped);
                    const int got = Channel(argb, shifts[i]);
                    // With six-decimal coefficients the exact values are multiples of 0.000001, so
                    // this tolerance catches true halves only. There a tiny floating-point error
                    // could send lround the other way.
                    if (std::abs(fraction - 0.5) < 1e-9) {
                        ASSERT_NEAR(got, clamped, 0.5 + 1e-9)
                            << y << " " << u << " " << v << " channel " << i;
                    } else {
                        ASSERT_EQ(got, static_cast<int>(std::lround(clamped)))
                            << y << " " << u << " " << v << " channel " << i;
                    }
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 3 * 256 * 256 * 256);
}

struct SampleCase {
    uint8_t y, u, v;
    uint32_t argb;
};

class Yv12Samples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Yv12Samples, ConvertsToTheBt601Colour) {
    const SampleCase c = GetParam();
    EXPECT_EQ(Yv12ToArgb(c.y, c.u, c.v), c.argb);
}

// For 116, 58, 233 green is 116.4383 + 27.42334 - 85.36164 = 58.5, which must become 59 (0x3B).
// For 0, 0, 0 red and blue fall below zero and clamp to 0, while green is about 135.58, hence
// 0x88.
INSTANTIATE_TEST_SUITE_P(
    Colours, Yv12Samples,
    ::testing::Values(SampleCase{16, 128, 128, 0xFF000000u}, SampleCase{235, 128, 128, 0xFFFFFFFFu},
                      SampleCase{0, 0, 0, 0xFF008800u}, SampleCase{255, 255, 255, 0xFFFF7DFFu},
                      SampleCase{81, 90, 240, 0xFFFE0000u}, SampleCase{41, 240, 110, 0xFF0000FFu},
                      SampleCase{145, 54, 34, 0xFF00FF01u},
                      // Green exactly on a half (58.5 and 88.5) rounds up.
                      SampleCase{116, 58, 233, 0xFFFF3B00u}, SampleCase{130, 243, 127, 0xFF8359FFu}));

}  // namespace
}  // namespace kav::d3d
