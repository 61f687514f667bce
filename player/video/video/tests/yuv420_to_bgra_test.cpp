#include "player/video/video/yuv420_to_bgra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "player/video/video/picture_scaler.h"

namespace kav::playcontrol {
namespace {

// The studio-range BT.601 conversion in real numbers, rounded to the nearest level: luma 16..235 and
// chroma 16..240 (128 for none) stretched to 0..255.
uint32_t Expected(int y, int u, int v) {
    const double l = (y - 16) * 255.0 / 219.0;
    const double cb = (u - 128) * 255.0 / 224.0;
    const double cr = (v - 128) * 255.0 / 224.0;
    const double r = l + 1.402 * cr;
    const double g = l - 1.772 * 0.114 / 0.587 * cb - 1.402 * 0.299 / 0.587 * cr;
    const double b = l + 1.772 * cb;
    auto level = [](double c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0, 255.0))); };
    return 0xFF000000u | level(r) << 16 | level(g) << 8 | level(b);
}

// Opaque and within a level of `want` in every colour.
::testing::AssertionResult Close(uint32_t got, uint32_t want) {
    if ((got >> 24) != 0xFF) return ::testing::AssertionFailure() << std::hex << got << " is not opaque";
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > 1)
            return ::testing::AssertionFailure() << std::hex << got << " instead of " << want;
    }
    return ::testing::AssertionSuccess();
}

// A picture whose planes hold every luma and chroma level in turn, the extremes of studio range and
// beyond it included, with room after each row.
struct Picture {
    Picture(int width, int height, int rowRoom) : w(width), h(height) {
        const int chromaWidth = (w + 1) / 2, chromaRows = (h + 1) / 2;
        strides[0] = w + rowRoom;
        strides[1] = strides[2] = chromaWidth + rowRoom;
        for (int p = 0; p < 3; ++p) {
            const int rows = p == 0 ? h : chromaRows;
            bytes[p].assign(static_cast<size_t>(strides[p]) * rows, 0);
            for (size_t i = 0; i < bytes[p].size(); ++i)
                bytes[p][i] = static_cast<uint8_t>((i * (p == 0 ? 7 : p == 1 ? 13 : 29) + p * 101) % 256);
            planes[p] = bytes[p].data();
        }
    }
    uint32_t At(int x, int y) const {
        return Expected(planes[0][y * strides[0] + x], planes[1][(y / 2) * strides[1] + x / 2],
                        planes[2][(y / 2) * strides[2] + x / 2]);
    }
    int w, h;
    std::vector<uint8_t> bytes[3];
    const uint8_t* planes[3] = {};
    int strides[3] = {};
};

struct Case {
    const char* name;
    int width, height;
    int rowRoom;     // bytes after each row of the planes
    int pixelRoom;   // pixels after each row of the output
    int firstPixel;  // pixels before the first of each row (moves the rows off vector alignment)
};

class Yuv420ToBgraTest : public ::testing::TestWithParam<Case> {};

// Every pixel of the rows is the real-number conversion of its luma and its 2 x 2 block's chroma, to a
// level; nothing before or after the rows' pixels changes.
TEST_P(Yuv420ToBgraTest, MatchesTheRealNumberConversionAndWritesOnlyTheRows) {
    const Case c = GetParam();
    constexpr uint32_t kUntouched = 0x12345678u;
    const Picture picture(c.width, c.height, c.rowRoom);
    const int pitchPixels = c.firstPixel + c.width + c.pixelRoom;
    std::vector<uint32_t> out(static_cast<size_t>(pitchPixels) * (c.height + 1) + 8, kUntouched);
    // Rows at a vector's alignment before `firstPixel` moves them.
    auto* base = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(out.data()) + 31) / 32 * 32);
    Yuv420ToBgra(picture.planes, picture.strides, c.width, c.height,
                 reinterpret_cast<uint8_t*>(base + c.firstPixel), pitchPixels * 4);
    for (uint32_t* p = out.data(); p < base; ++p)
        ASSERT_EQ(*p, kUntouched);
    for (int y = 0; y <= c.height; ++y) {
        for (int x = 0; x < pitchPixels; ++x) {
            const uint32_t got = base[static_cast<size_t>(y) * pitchPixels + x];
            const int px = x - c.firstPixel;
            if (y < c.height && px >= 0 && px < c.width) {
                ASSERT_TRUE(Close(got, picture.At(px, y))) << "pixel " << px << "," << y;
            } else {
                ASSERT_EQ(got, kUntouched) << "outside at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Yuv420ToBgraTest,
    ::testing::Values(Case{"OnePixel", 1, 1, 0, 0, 0}, Case{"OddWidthAndHeight", 7, 5, 3, 2, 0},
                      Case{"OneVectorExactly", 32, 4, 0, 0, 0}, Case{"OneVectorAndAPixel", 33, 3, 5, 1, 0},
                      Case{"VectorsAndAnOddTail", 32 * 3 + 7, 9, 16, 4, 0},
                      Case{"RowsOffVectorAlignment", 64, 6, 0, 3, 1},
                      // A full-HD picture, large enough to be written past the caches: aligned rows of
                      // the frame's pitch, and the same off alignment.
                      Case{"FullHd", 1920, 1080, 64, 0, 0}, Case{"FullHdOffAlignment", 1920, 1080, 0, 0, 3},
                      // Rows go in pairs that share a chroma row: an odd height leaves the last row alone.
                      Case{"FullHdAndALastRowAlone", 1920, 1081, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The extremes: black, white and the most saturated colours, beyond studio range too, clamp to 0..255.
TEST(Yuv420ToBgra, ExtremesClampToWholeLevels) {
    struct Sample {
        uint8_t y, u, v;
        uint32_t want;
    };
    const Sample samples[] = {
        {16, 128, 128, 0xFF000000u},
        {235, 128, 128, 0xFFFFFFFFu},
        {0, 128, 128, 0xFF000000u},
        {255, 128, 128, 0xFFFFFFFFu},
        // All three at their top: red and blue past 255, green 278.3 - 0.344 x 144.6 - 0.714 x 144.6 =
        // 125.3; all at 0: red and blue below 0, green -18.6 + 0.344 x 145.7 + 0.714 x 145.7 = 135.6.
        {255, 255, 255, 0xFFFF7DFFu},
        {0, 0, 0, 0xFF008800u},
        // Pure red and pure blue of studio range (worked out: Y 81 U 90 V 240; Y 41 U 240 V 110).
        {81, 90, 240, 0xFFFF0000u},
        {41, 240, 110, 0xFF0000FFu},
    };
    // 32 pixels of each sample, so that the vector path writes them; and one, which the last-pixel path
    // writes.
    for (const int width : {32, 1}) {
        for (const Sample& s : samples) {
            std::vector<uint8_t> luma(width, s.y), blue((width + 1) / 2, s.u), red((width + 1) / 2, s.v);
            const uint8_t* planes[3] = {luma.data(), blue.data(), red.data()};
            const int strides[3] = {width, (width + 1) / 2, (width + 1) / 2};
            std::vector<uint32_t> out(width);
            Yuv420ToBgra(planes, strides, width, 1, reinterpret_cast<uint8_t*>(out.data()), width * 4);
            for (int x = 0; x < width; ++x)
                ASSERT_TRUE(Close(out[x], s.want))
                    << "Y " << int(s.y) << " U " << int(s.u) << " V " << int(s.v);
        }
    }
}

// The scaler draws a picture of the rectangle's own size with these colours, from the source's corner
// rounded to whole chroma pixels, into the rectangle alone.
TEST(Yuv420ToBgra, ScalerDrawsAPictureAtItsOwnSizeWithTheseColours) {
    const Picture picture(50, 20, 4);
    TFXPicture planes;
    for (int p = 0; p < 3; ++p) {
        planes.data[p] = const_cast<uint8_t*>(picture.planes[p]);
        planes.linesize[p] = picture.strides[p];
    }
    constexpr uint32_t kUntouched = 0x12345678u;
    kav::d3d::Surface target(64, 24, kav::d3d::Format::X8R8G8B8, kav::d3d::Pool::Default, 0, 1);
    for (int y = 0; y < target.height(); ++y)
        std::fill(target.Row(y), target.Row(y) + target.width(), kUntouched);
    // A source from (3, 5) is taken from (2, 4): 40 x 14 pixels.
    const kav::d3d::Rect source{3, 5, 42, 18};
    const kav::d3d::Rect dest{7, 2, 47, 16};
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Draw(planes, source, target, dest));
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const uint32_t got = target.Row(y)[x];
            if (x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom) {
                ASSERT_TRUE(Close(got, picture.At(x - dest.left + 2, y - dest.top + 4))) << x << "," << y;
            } else {
                ASSERT_EQ(got, kUntouched) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace kav::playcontrol
