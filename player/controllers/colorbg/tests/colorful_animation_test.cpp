// The colourful background effects against reference pixels worked out from their geometry: a 256 x
// 128 area (aspect ratio 2), each effect in each brush mode sampled at points whose colour follows from
// the band, ring or gradient that covers them; and the set-up, rotation mapping and stepping.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "player/controllers/colorbg/colorful_animation.h"

namespace kav::controllers {
namespace {

constexpr int W = 256, H = 128;
constexpr uint32_t kRed = 0xFFFF0000u, kOrange = 0xFFF39700u, kYellow = 0xFFFFFF00u, kGreen = 0xFF00FF00u,
                   kBlue = 0xFF0000FFu, kMagenta = 0xFFFF00FFu, kBlack = 0xFF000000u, kNone = 0;

uint32_t PixelAt(const QImage& image, int x, int y) {
    return image.pixel(x, y);  // opaque or fully transparent: straight and premultiplied agree
}

int Distance(uint32_t a, uint32_t b) {
    int d = std::abs(static_cast<int>(a >> 24) - static_cast<int>(b >> 24));
    for (int shift : {16, 8, 0})
        d = std::max(d,
                     std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

struct Sample {
    int effect, mode, steps;  // steps taken before the frame
    int x, y;
    uint32_t expected;
    int tolerance;
};

// Mode 0 bands are exact; gradients are checked at their ends (half a pixel in) and at known midpoints.
const Sample kSamples[] = {
    // Whole-area fill: the first colour; fading to black or toward the next colour by the offset.
    {2, 0, 0, 100, 50, kRed, 0},
    {2, 1, 16, 100, 50, 0xFF7F0000u, 0},  // f 32: 255 - 4 x 32
    {2, 2, 16, 100, 50, 0xFFFF4000u, 0},  // f 32: green 0 + (151 div 64) x 32
    {3, 0, 0, 5, 5, kBlack, 0},           // f 0: the black phase
    {3, 0, 5, 5, 5, kRed, 0},             // f 10: the colour
    // Straight stripes of 64 pixels.
    {4, 0, 0, 10, 10, kRed, 0},
    {4, 0, 0, 10, 100, kOrange, 0},
    {4, 0, 5, 10, 60, kOrange, 0},  // f 10: the bands moved up by 10
    {4, 1, 0, 10, 0, kRed, 6},
    {4, 1, 0, 10, 63, kBlack, 6},
    {4, 2, 0, 10, 63, kOrange, 6},
    {5, 0, 0, 10, 100, kRed, 0},  // band 0 at 63..126
    {5, 0, 0, 10, 30, kOrange, 0},
    {5, 0, 0, 10, 127, kNone, 0},  // below the lowest band
    {5, 1, 0, 10, 63, kBlack, 6},
    {5, 1, 0, 10, 126, kRed, 6},
    {6, 0, 0, 10, 10, kRed, 0},
    {6, 0, 0, 100, 10, kOrange, 0},
    {6, 1, 0, 0, 10, kBlack, 6},
    {6, 2, 0, 0, 10, kRed, 6},
    {6, 2, 0, 63, 10, kOrange, 6},
    {7, 0, 0, 200, 10, kRed, 0},  // band 0 at 191..254
    {7, 0, 0, 150, 10, kOrange, 0},
    {7, 0, 0, 255, 10, kNone, 0},
    {7, 2, 0, 191, 10, kOrange, 6},
    // Diagonal bands of 91 pixels across, from each corner.
    {8, 0, 0, 20, 20, kRed, 0},
    {8, 0, 0, 60, 60, kOrange, 0},
    {8, 1, 0, 0, 0, kRed, 8},
    {8, 1, 0, 44, 44, kBlack, 8},
    {9, 0, 0, W - 21, 20, kRed, 0},
    {9, 0, 0, W - 61, 60, kOrange, 0},
    {10, 0, 0, 20, H - 21, kRed, 0},
    {10, 0, 0, 60, H - 61, kOrange, 0},
    {11, 0, 0, W - 21, H - 21, kRed, 0},
    {11, 0, 0, W - 61, H - 61, kOrange, 0},
    {11, 2, 0, W - 45, H - 45, kOrange, 8},
    // Mirrored stripes of 32 pixels about the middle line.
    {12, 0, 0, 10, 10, kRed, 0},
    {12, 0, 0, 10, 40, kOrange, 0},
    {12, 0, 0, 10, 120, kRed, 0},
    {12, 0, 0, 10, 70, kOrange, 0},
    {12, 1, 0, 10, 31, kBlack, 10},
    {13, 0, 0, 10, 70, kRed, 0},
    {13, 0, 0, 10, 100, kOrange, 0},
    {13, 0, 0, 10, 40, kRed, 0},
    {13, 0, 0, 10, 10, kOrange, 0},
    {14, 0, 0, 10, 10, kRed, 0},
    {14, 0, 0, 40, 10, kOrange, 0},
    {14, 0, 0, 240, 10, kRed, 0},
    {14, 0, 0, 200, 10, kOrange, 0},
    {15, 0, 0, 140, 10, kRed, 0},
    {15, 0, 0, 170, 10, kOrange, 0},
    {15, 0, 0, 110, 10, kRed, 0},
    {15, 0, 0, 80, 10, kOrange, 0},
    {15, 2, 0, 128, 10, kRed, 10},
    {15, 2, 0, 159, 10, kOrange, 10},
    {15, 2, 0, 96, 10, kOrange, 10},
    // Rectangular rings: in mode 0 the step is 64 across and 32 down.
    {16, 0, 0, 10, 10, kRed, 0},
    {16, 0, 0, 128, 64, kOrange, 0},
    {16, 0, 0, 60, 64, kRed, 0},
    {16, 1, 0, 0, 64, kRed, 3},
    {16, 1, 0, 128, 64, kBlack, 3},
    {16, 1, 0, 64, 64, 0xFF7E0000u, 2},  // halfway from the outline: 255 x (1 - 0.504)
    {16, 2, 0, 64, 64, 0xFFF94C00u, 2},  // halfway from red to orange
    {17, 0, 0, 10, 10, kOrange, 0},
    {17, 0, 0, 128, 64, kRed, 0},
    {17, 1, 0, 0, 64, kBlack, 3},
    {17, 1, 0, 128, 64, kRed, 3},
    // Elliptical rings.
    {18, 0, 0, 1, 1, kRed, 0},
    {18, 0, 0, 10, 64, kOrange, 0},
    {18, 0, 0, 128, 64, kYellow, 0},
    {18, 1, 0, 128, 64, kBlack, 0},
    {18, 2, 0, 128, 64, kGreen, 0},
    {19, 0, 0, 1, 1, kYellow, 0},
    {19, 0, 0, 10, 64, kOrange, 0},
    {19, 0, 0, 128, 64, kRed, 0},
    // Diamond rings of 26 pixels.
    {20, 0, 0, 1, 1, kRed, 0},
    {20, 0, 0, 10, 64, kBlue, 0},
    {20, 0, 0, 128, 64, kMagenta, 0},
    // Pixel centre (128.5, 64.5) in ring 4 (96 x 48): 1 - (0.5 / 48 + 0.5 / 24) of the way to the centre.
    {20, 1, 0, 128, 64, 0xFF000808u, 1},
    {20, 2, 0, 128, 64, 0xFF0008FFu, 1},
    {21, 0, 0, 128, 64, kOrange, 0},
    {21, 0, 0, 100, 64, kYellow, 0},
    {21, 0, 0, 1, 1, kNone, 0},
    {21, 1, 0, 128, 64, 0xFFF80000u, 1},
};

TEST(ColorfulEffects, MatchTheReferencePixelsOfTheirGeometry) {
    for (const Sample& s : kSamples) {
        ColorfulAnimation animation(s.effect, s.mode, W, H);
        for (int i = 0; i < s.steps; ++i)
            animation.Step();
        const QImage frame = animation.Draw();
        ASSERT_EQ(frame.size(), QSize(W, H));
        const uint32_t got = PixelAt(frame, s.x, s.y);
        EXPECT_LE(Distance(got, s.expected), s.tolerance)
            << "effect " << s.effect << " mode " << s.mode << " at " << s.x << "," << s.y << ": got "
            << std::hex << got << " expected " << s.expected;
    }
}

TEST(ColorfulEffects, EveryEffectAndModeDrawsSomething) {
    for (int effect = 2; effect <= 21; ++effect) {
        for (int mode = 0; mode <= 2; ++mode) {
            ColorfulAnimation animation(effect, mode, W, H);
            const QImage frame = animation.Draw();
            int painted = 0;
            for (int y = 0; y < H; y += 8)
                for (int x = 0; x < W; x += 8)
                    painted += qAlpha(frame.pixel(x, y)) != 0;
            EXPECT_GT(painted, 0) << effect << " " << mode;
        }
    }
}

TEST(ColorfulEffects, HorizontalShrinkageInModeTwoLeavesTheSidesOfAWideAreaBare) {
    ColorfulAnimation animation(15, 2, 600, 100);
    const QImage frame = animation.Draw();
    for (int x : {0, 75, 524, 599})
        EXPECT_EQ(qAlpha(frame.pixel(x, 50)), 0) << x;
    EXPECT_EQ(qAlpha(frame.pixel(300, 50)), 255);
}

TEST(ColorfulEffects, RingsOfNoSizeAreSkipped) {
    ColorfulAnimation animation(18, 1, 6, 4);
    const QImage frame = animation.Draw();
    EXPECT_EQ(frame.size(), QSize(6, 4));  // drew without a ring of negative size
}

TEST(ColorfulSetup, QueueLengthsBandSizesAndSteps) {
    const struct {
        int effect, s, step, queue;
    } cases[] = {
        {2, 64, 2, 7},  {4, 64, 2, 4},  {6, 64, 2, 6},  {8, 91, 2, 6},  {12, 32, 1, 4},
        {14, 32, 1, 6}, {16, 64, 2, 7}, {18, 64, 2, 7}, {20, 26, 2, 7},
    };
    for (const auto& c : cases) {
        ColorfulAnimation a(c.effect, 0, W, H);
        EXPECT_EQ(a.fstepcount(), c.s) << c.effect;
        EXPECT_EQ(a.fsteplen(), c.step) << c.effect;
        EXPECT_EQ(static_cast<int>(a.colorQueuea().size()), c.queue) << c.effect;
    }
    // Round half to even: 160 / 64 = 2.5 gives 2.
    EXPECT_EQ(ColorfulAnimation(4, 0, 100, 160).colorQueuea().size(), 4u);
}

TEST(ColorfulSetup, CyclesAndTheConveyorEnterTheRainbowWithoutAGap) {
    ColorfulAnimation stripes(4, 0, W, H);  // queue red, orange, yellow, green
    int frames = 0;
    while (stripes.colorQueuea().front() == kRed) {
        stripes.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 34);                                 // 0, 2, ... 66 drawn with red first
    EXPECT_EQ(stripes.colorQueuea().back(), 0xFF00FFFFu);  // cyan follows green
    EXPECT_EQ(stripes.fcolorindex_now(), 5);
    frames = 0;
    while (stripes.colorQueuea().front() == kOrange) {
        stripes.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 33);

    ColorfulAnimation rings(16, 0, W, H);
    for (int i = 0; i < 34; ++i)
        rings.Step();
    EXPECT_EQ(rings.colorQueuea().front(), kOrange);
    EXPECT_EQ(rings.colorQueuea().back(), kRed);  // rotated, not replaced
}

TEST(ColorfulSetup, RotationMapsTheDirectionalEffects) {
    EXPECT_EQ(MapColorfulEffect(4, 2), 7);
    EXPECT_EQ(MapColorfulEffect(4, 3), 6);
    EXPECT_EQ(MapColorfulEffect(8, 1), 11);
    EXPECT_EQ(MapColorfulEffect(13, 2), 15);
    EXPECT_EQ(MapColorfulEffect(18, 3), 18);
    EXPECT_EQ(MapColorfulEffect(4, 7), 0);
    EXPECT_EQ(MapColorfulEffect(0, 0), 0);
    EXPECT_EQ(MapColorfulEffect(22, 0), 0);
    EXPECT_EQ(ColorfulTickMs(0), 15);
    EXPECT_EQ(ColorfulTickMs(4), 60);
    EXPECT_EQ(ColorfulTickMs(9), 60);
}

}  // namespace
}  // namespace kav::controllers
