// Pictures drawn scaled by the video's own pass (PictureScaler::Draw into a frame surface), against
// values worked out by hand and a plain real-number scaling and conversion written here from the
// filter's definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "player/video/video/picture_scaler.h"
#include "player/video/video/scaling_filter.h"

namespace kav::playcontrol::scaled_picture_test {
namespace {

using kav::d3d::Format;
using kav::d3d::Pool;
using kav::d3d::Rect;
using kav::d3d::Surface;

constexpr uint32_t kUntouched = 0x12345678u;

// The studio-range BT.601 conversion in real numbers, each colour not yet rounded.
struct Colour {
    double r, g, b;
};
Colour Converted(double y, double u, double v) {
    const double l = (y - 16) * 255.0 / 219.0;
    const double cb = (u - 128) * 255.0 / 224.0;
    const double cr = (v - 128) * 255.0 / 224.0;
    return {l + 1.402 * cr, l - 1.772 * 0.114 / 0.587 * cb - 1.402 * 0.299 / 0.587 * cr, l + 1.772 * cb};
}

// Opaque and each colour within `tolerance` levels of the real number clamped to 0..255.
::testing::AssertionResult Near(uint32_t got, const Colour& want, int tolerance) {
    if ((got >> 24) != 0xFF) return ::testing::AssertionFailure() << std::hex << got << " is not opaque";
    const double wanted[3] = {want.b, want.g, want.r};
    for (int c = 0; c < 3; ++c) {
        const int level = static_cast<int>((got >> (8 * c)) & 0xFF);
        if (std::abs(level - std::clamp(wanted[c], 0.0, 255.0)) > tolerance + 0.5) {
            return ::testing::AssertionFailure()
                   << std::hex << got << std::dec << " against " << want.r << "," << want.g << "," << want.b;
        }
    }
    return ::testing::AssertionSuccess();
}

using Plane = std::function<int(int x, int y)>;

// A 4:2:0 picture from a level for each luma pixel and each chroma sample, with room after each row.
struct Picture {
    Picture(int width, int height, const Plane& luma, const Plane& blue, const Plane& red)
        : w(width), h(height), cw((width + 1) / 2), ch((height + 1) / 2) {
        const Plane* levels[3] = {&luma, &blue, &red};
        for (int p = 0; p < 3; ++p) {
            const int pw = p == 0 ? w : cw, ph = p == 0 ? h : ch;
            picture.linesize[p] = pw + 11;
            bytes[p].assign(static_cast<size_t>(picture.linesize[p]) * ph, 0);
            for (int y = 0; y < ph; ++y) {
                for (int x = 0; x < pw; ++x)
                    bytes[p][static_cast<size_t>(y * picture.linesize[p] + x)] =
                        static_cast<uint8_t>((*levels[p])(x, y));
            }
            picture.data[p] = bytes[p].data();
        }
    }
    int At(int p, int x, int y) const { return bytes[p][static_cast<size_t>(y * picture.linesize[p] + x)]; }
    int w, h, cw, ch;
    std::vector<uint8_t> bytes[3];
    TFXPicture picture;
};

// The filter from its definition: output `out` centred at (out + 1/2) x scale - 1/2 source samples,
// each sample closer than max(scale, 1) weighted by 1 - distance / max(scale, 1), the weights made to
// sum to one, samples before `from` and from `to` on counted as the edge's.
double Filtered(int out, double scale, int from, int to, const std::function<double(int)>& sample) {
    const double centre = (out + 0.5) * scale - 0.5 + from;
    const double reach = std::max(scale, 1.0);
    double sum = 0, weights = 0;
    for (int i = static_cast<int>(std::floor(centre - reach)); i <= std::ceil(centre + reach); ++i) {
        const double weight = 1.0 - std::abs(i - centre) / reach;
        if (weight <= 0) continue;
        sum += weight * sample(std::clamp(i, from, to - 1));
        weights += weight;
    }
    return sum / weights;
}

// The colour of output pixel (x, y) of `source` (corner on whole chroma samples) scaled to `width` x
// `height`: luma scaled from the source's pixels, chroma from its samples, one across for two output
// pixels and one down for each row, centred on the 2 x 2 pixels each serves.
Colour Reference(const Picture& p, const Rect& source, int width, int height, int x, int y) {
    const double across = static_cast<double>(source.Width()) / width;
    const double down = static_cast<double>(source.Height()) / height;
    const double luma = Filtered(y, down, source.top, source.bottom, [&](int row) {
        return Filtered(x, across, source.left, source.right, [&](int col) { return p.At(0, col, row); });
    });
    const int chromaRight = (source.right + 1) / 2, chromaBottom = (source.bottom + 1) / 2;
    double chroma[2];
    for (int c = 0; c < 2; ++c) {
        chroma[c] = Filtered(y, down / 2, source.top / 2, chromaBottom, [&](int row) {
            return Filtered(x / 2, across, source.left / 2, chromaRight,
                            [&](int col) { return p.At(1 + c, col, row); });
        });
    }
    return Converted(luma, chroma[0], chroma[1]);
}

Plane Flat(int level) {
    return [level](int, int) { return level; };
}

struct ReferenceCase {
    const char* name;
    int pictureWidth, pictureHeight;
    Plane luma, blue, red;
    Rect source;
    int targetWidth, targetHeight;
    Rect dest;
    int tolerance;  // levels: 1 where only luma varies, 2 where the chroma does (its gain is near 2)
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledPictureTest : public ::testing::TestWithParam<ReferenceCase> {};

// Every pixel of the destination is the reference's colour; nothing outside it changes.
TEST_P(ScaledPictureTest, MatchesTheReferenceAndWritesOnlyTheDestination) {
    const ReferenceCase& c = GetParam();
    const Picture p(c.pictureWidth, c.pictureHeight, c.luma, c.blue, c.red);
    Surface target(c.targetWidth, c.targetHeight, Format::X8R8G8B8, Pool::Default, 0, 1);
    for (int y = 0; y < target.height(); ++y)
        std::fill(target.Row(y), target.Row(y) + target.width(), kUntouched);
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Draw(p.picture, c.source, target, c.dest));
    const Rect aligned{c.source.left & ~1, c.source.top & ~1, c.source.right, c.source.bottom};
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const uint32_t pixel = target.Row(y)[x];
            if (x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom) {
                ASSERT_TRUE(Near(
                    pixel,
                    Reference(p, aligned, c.dest.Width(), c.dest.Height(), x - c.dest.left, y - c.dest.top),
                    c.tolerance))
                    << "at " << x << "," << y;
            } else {
                ASSERT_EQ(pixel, kUntouched) << x << "," << y;
            }
        }
    }
}

// Luma stripes one pixel wide, levels 16 and 235.
int Stripes(int x, int) {
    return x % 2 == 0 ? 16 : 235;
}
// Every level in turn, luma and chroma mixed up differently.
int Levels(int x, int y) {
    return (x * 37 + y * 91 + (x * y) % 7 * 13) % 256;
}
int OtherLevels(int x, int y) {
    return (x * 53 + y * 29 + 101) % 256;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledPictureTest,
    ::testing::Values(
        ReferenceCase{
            "StripesHalved", 64, 8, Stripes, Flat(128), Flat(128), {0, 0, 64, 8}, 32, 8, {0, 0, 32, 8}, 1},
        ReferenceCase{"RampThreeQuarters",
                      96,
                      48,
                      [](int x, int y) { return 16 + (x * 2 + y) % 220; },
                      Flat(128),
                      Flat(128),
                      {0, 0, 96, 48},
                      72,
                      36,
                      {0, 0, 72, 36},
                      1},
        ReferenceCase{"LevelsThreeQuartersIntoPartRows",
                      128,
                      72,
                      Levels,
                      OtherLevels,
                      Levels,
                      {0, 0, 128, 72},
                      130,
                      60,
                      {17, 3, 113, 57},
                      2},
        ReferenceCase{"LevelsEnlargedOddSizes",
                      13,
                      9,
                      Levels,
                      Levels,
                      OtherLevels,
                      {0, 0, 13, 9},
                      80,
                      40,
                      {3, 1, 74, 38},
                      2},
        ReferenceCase{"SourceInsideThePicture",
                      64,
                      40,
                      Levels,
                      OtherLevels,
                      OtherLevels,
                      {10, 6, 58, 34},
                      50,
                      30,
                      {1, 1, 37, 22},
                      2},
        ReferenceCase{"SourceOnOddCorner",
                      64,
                      40,
                      Levels,
                      Levels,
                      OtherLevels,
                      {11, 7, 57, 35},
                      40,
                      40,
                      {0, 0, 33, 40},
                      2},
        ReferenceCase{"OnlyTheHeightChanges",
                      70,
                      30,
                      Levels,
                      OtherLevels,
                      Levels,
                      {0, 0, 70, 30},
                      70,
                      50,
                      {0, 0, 70, 50},
                      2},
        ReferenceCase{"HalvedBothWays",
                      100,
                      60,
                      Levels,
                      Levels,
                      OtherLevels,
                      {0, 0, 100, 60},
                      50,
                      30,
                      {0, 0, 50, 30},
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

// A flat picture comes out in the colour it has drawn at its own size, every pixel, scaled up or down.
TEST(ScaledPicture, FlatColoursComeOutAsAtTheirOwnSize) {
    struct FlatColour {
        int y, u, v;
    };
    const FlatColour colours[] = {{81, 90, 240},  {16, 128, 128}, {235, 128, 128}, {145, 54, 34},
                                  {41, 240, 110}, {0, 0, 255},    {255, 255, 0},   {126, 128, 128}};
    const Rect dests[] = {{0, 0, 45, 27}, {2, 1, 61, 40}};  // smaller and larger than 60 x 36
    for (const FlatColour& colour : colours) {
        const Picture p(60, 36, Flat(colour.y), Flat(colour.u), Flat(colour.v));
        Surface own(60, 36, Format::X8R8G8B8, Pool::Default, 0, 1);
        PictureScaler scaler;
        ASSERT_TRUE(scaler.Draw(p.picture, {0, 0, 60, 36}, own, {0, 0, 60, 36}));
        const uint32_t expected = own.Row(17)[33];
        ASSERT_TRUE(Near(expected, Converted(colour.y, colour.u, colour.v), 1));
        for (const Rect& dest : dests) {
            Surface target(64, 48, Format::X8R8G8B8, Pool::Default, 0, 1);
            ASSERT_TRUE(scaler.Draw(p.picture, {0, 0, 60, 36}, target, dest));
            for (int y = dest.top; y < dest.bottom; ++y) {
                for (int x = dest.left; x < dest.right; ++x)
                    ASSERT_EQ(target.Row(y)[x], expected)
                        << colour.y << "," << colour.u << "," << colour.v << " at " << x << "," << y;
            }
        }
    }
}

// Stripes of 16 and 235 halved across: each output mixes four columns by 1/8, 3/8, 3/8, 1/8, so a
// column of 16 between two of 235 gives (16 + 235) / 2 = 125.5 (grey 127.5); at the left edge the
// column before the first is the first's, 16 + 16 weighted 1/2, 235 by 3/8, 16 by 1/8: 98.125 (grey
// 95.6); at the right edge 235 by 1/8 + 3/8 (the last's twice) and 1/8, 16 by 3/8: 152.875 (grey 159.4).
TEST(ScaledPicture, StripesHalvedGiveTheHandWorkedGreys) {
    const Picture p(48, 4, Stripes, Flat(128), Flat(128));
    Surface target(24, 4, Format::X8R8G8B8, Pool::Default, 0, 1);
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Draw(p.picture, {0, 0, 48, 4}, target, {0, 0, 24, 4}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 24; ++x) {
            const double grey = x == 0 ? 95.6 : x == 23 ? 159.4 : 127.5;
            EXPECT_TRUE(Near(target.Row(y)[x], {grey, grey, grey}, 1)) << x << "," << y;
        }
    }
}

// The weights of the filter, worked out by hand (in 1/16384, the rounding's remainder on the largest).
TEST(ScalingFilter, WeightsWorkedOutByHand) {
    struct Expected {
        int out, first;
        std::vector<int> weights;
    };
    struct Case {
        const char* name;
        double scale;
        int outputs, size;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        // 4 : 3, centres 4/3 out + 1/6, reach 4/3: output 1 at 1.5 takes 1 and 2 alike; output 2 at
        // 2.833 takes 2, 3, 4 by 0.375, 0.875, 0.125 (of 1.375); output 3 at 4.167 takes 3, 4, 5 by 0.125,
        // 0.875, 0.375; output 0 at 0.167 takes -1 (the first's), 0, 1 by 0.125, 0.875, 0.375.
        {"ThreeQuarters",
         4.0 / 3,
         6,
         8,
         {{0, 0, {11916, 4468}},
          {1, 1, {8192, 8192}},
          {2, 2, {4468, 10427, 1489}},
          {3, 3, {1489, 10427, 4468}},
          {4, 5, {8192, 8192}},
          {5, 6, {4468, 11916}}}},
        // 2 : 1 at the edges: centres 2 out + 1/2, four columns by 1/8, 3/8, 3/8, 1/8.
        {"Halved",
         2.0,
         3,
         6,
         {{0, 0, {8192, 6144, 2048}}, {1, 1, {2048, 6144, 6144, 2048}}, {2, 3, {2048, 6144, 8192}}}},
        // 1 : 2: centres out / 2 - 1/4, the two samples around mixed linearly.
        {"Doubled",
         0.5,
         4,
         2,
         {{0, 0, {16384}}, {1, 0, {12288, 4096}}, {2, 0, {4096, 12288}}, {3, 1, {16384}}}},
    };
    for (const Case& c : cases) {
        const FilterTaps taps = MakeFilterTaps(c.scale, c.outputs, c.size);
        for (const Expected& e : c.expected) {
            EXPECT_EQ(taps.first[static_cast<size_t>(e.out)], e.first) << c.name << " output " << e.out;
            for (int t = 0; t < taps.taps; ++t) {
                const int want =
                    t < static_cast<int>(e.weights.size()) ? e.weights[static_cast<size_t>(t)] : 0;
                EXPECT_EQ(taps.weights[static_cast<size_t>(e.out * taps.taps + t)], want)
                    << c.name << " output " << e.out << " tap " << t;
            }
        }
    }
}

}  // namespace
}  // namespace kav::playcontrol::scaled_picture_test
