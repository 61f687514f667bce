/*
 * Checks the arithmetic between screen and canvas: scaling single values and rectangles, choosing
 * the scale that fits the parent, cutting areas to the screen and splitting the screen into
 * outputs. The functions take plain numbers, so the tests are tables of input and expected result.
 * Rectangles are given by their corners, except on the canvas, where outputs become position and
 * size.
 */
#include "config/videoproc/ui/canvas/canvas_geometry.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

TEST(CanvasGeometryTest, MappingRoundsToTheNearestPixelBothWays) {
    struct Case {
        int32_t v, scale, canvas;
    };
    // Halves round away from zero: 3 at 50 % is 1.5 and gives 2, and -3 gives -2. Plain integer
    // division would give 1 and -1.
    const Case cases[] = {{1920, 41, 787}, {1080, 41, 443}, {100, 50, 50}, {3, 50, 2},
                          {-3, 50, -2},    {1, 50, 1},      {0, 77, 0},    {-1920, 41, -787}};
    for (const Case& c : cases)
        EXPECT_EQ(LpToDp(c.v, c.scale), c.canvas) << c.v << " at " << c.scale;
    // Canvas to screen: one canvas pixel at 50 % is two screen pixels; at 41 % about 2.44.
    EXPECT_EQ(DpToLp(1, 50), 2);
    // The way back is rounded too, so it may lose precision: 100 / 41 = 2.44 gives 2, and 300 / 41
    // = 7.32 gives 7.
    EXPECT_EQ(DpToLp(1, 41), 2);
    EXPECT_EQ(DpToLp(3, 41), 7);
    EXPECT_EQ(DpToLp(-3, 41), -7);
    // Rectangles map corner by corner, so a width is the difference of two rounded values.
    EXPECT_EQ(LpToDpRect({1, 1, 4, 4}, 50), (TCanvasRect{1, 1, 2, 2}));
}

TEST(CanvasGeometryTest, FittedScaleStaysInsideTheParent) {
    // At 42 % the width would be 806, more than 800, so 41 is the largest whole percentage that
    // fits. The rest is split evenly and rounded down: (800 - 787) / 2 = 6 and (600 - 443) / 2 =
    // 78.
    const showrectinfo hd = FittedScale(1920, 1080, 800, 600);
    EXPECT_EQ(hd.imgscale, 41);
    EXPECT_EQ(hd.imgwidth, 787);
    EXPECT_EQ(hd.imgheight, 443);
    EXPECT_EQ(hd.imgleft, 6);
    EXPECT_EQ(hd.imgtop, 78);
    // A screen that fits even at 150 % gets 149.
    EXPECT_EQ(FittedScale(100, 100, 800, 600).imgscale, 149);
    // A screen that does not fit at 6 % gets 5 and is placed at 0 when larger than the parent.
    const showrectinfo huge = FittedScale(100000, 100000, 800, 600);
    // At 5 % the picture is still 5000 pixels wide; centring it would give a negative position,
    // which is raised to 0.
    EXPECT_EQ(huge.imgscale, 5);
    EXPECT_EQ(huge.imgleft, 0);
    EXPECT_EQ(huge.imgtop, 0);
}

TEST(CanvasGeometryTest, AreasAreFittedIntoTheScreen) {
    struct Case {
        TCanvasRect in, out;
    };
    // An area is cut first and widened afterwards. From 1910 to 2110 the cut leaves 10 pixels,
    // below the minimum of 64, so the left edge goes back to 1920 - 64 = 1856. An area reaching
    // past the left or top is cut, not shifted, so it gets smaller.
    const Case cases[] = {
        {{1910, 0, 2110, 100}, {1856, 0, 1920, 100}},          // too narrow after the cut: to the right edge
        {{100, 100, 500, 400}, {100, 100, 500, 400}},          // inside: unchanged
        {{-50, -50, 300, 300}, {0, 0, 300, 300}},              // cut to the screen
        {{3000, 3000, 3100, 3100}, {1856, 1032, 1920, 1080}},  // outside: bottom-right at the minimum
        {{100, 1070, 500, 1200}, {100, 1032, 500, 1080}},      // too low after the cut
    };
    for (const Case& c : cases) {
        const TCanvasRect got = FitAreaToScreen(c.in, 1920, 1080, 64, 48);
        EXPECT_EQ(got, c.out) << c.in.left << "," << c.in.top;
    }
}

using Outputs = std::array<TCanvasRect, 4>;

TEST(CanvasGeometryTest, OutputRectanglesOfEachMode) {
    // A filler that no mode produces; finding it again afterwards proves that the rectangles were
    // not touched.
    const TCanvasRect keep{1, 2, 3, 4};
    struct Case {
        const char* name;
        int32_t w, h;
        uint16_t n;
        int32_t mode;
        Outputs expected;
    };
    // Divisions round down and the last output takes the rest: 1000 / 3 gives edges at 333 and
    // 666, and the third runs to 1000. In the split modes 2 and 3 the outputs beyond the count are
    // empty strips at the far edge, while modes 0 and 4 clear them to zeros. Mode 1 with fewer
    // than four outputs, like an unknown mode, changes nothing.
    const Case cases[] = {
        {"single", 1920, 1080, 4, 0, {TCanvasRect{0, 0, 1920, 1080}, {}, {}, {}}},
        {"cross odd",
         1921,
         1081,
         4,
         1,
         {TCanvasRect{0, 0, 960, 540}, {960, 0, 1921, 540}, {0, 540, 960, 1081}, {960, 540, 1921, 1081}}},
        {"cross needs four", 1920, 1080, 2, 1, {keep, keep, keep, keep}},
        {"vertical 3",
         1920,
         1000,
         3,
         2,
         {TCanvasRect{0, 0, 1920, 333}, {0, 333, 1920, 666}, {0, 666, 1920, 1000}, {0, 1000, 1920, 1000}}},
        {"vertical 2",
         1920,
         1001,
         2,
         2,
         {TCanvasRect{0, 0, 1920, 500}, {0, 500, 1920, 1001}, {0, 1001, 1920, 1001}, {0, 1001, 1920, 1001}}},
        {"vertical 1",
         1920,
         1001,
         1,
         2,
         {TCanvasRect{0, 0, 1920, 1001},
          {0, 1001, 1920, 1001},
          {0, 1001, 1920, 1001},
          {0, 1001, 1920, 1001}}},
        {"horizontal 4",
         1003,
         500,
         4,
         3,
         {TCanvasRect{0, 0, 250, 500}, {250, 0, 500, 500}, {500, 0, 750, 500}, {750, 0, 1003, 500}}},
        {"copy 2", 800, 600, 2, 4, {TCanvasRect{0, 0, 800, 600}, {0, 0, 800, 600}, {}, {}}},
        {"other mode", 800, 600, 4, 9, {keep, keep, keep, keep}},
    };
    for (const Case& c : cases) {
        Outputs got{keep, keep, keep, keep};
        CalcOutputRects(got, c.w, c.h, c.n, c.mode);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got[k], c.expected[k]) << c.name << " OUT" << k + 1;
    }
}

TEST(CanvasGeometryTest, OutputsOnTheCanvasAreXYWidthHeight) {
    const Outputs outputs{TCanvasRect{0, 0, 960, 1080}, {960, 0, 1920, 1080}, {}, {}};
    const showspltrectinfo info = OutputRectsOnCanvas(outputs, 50);
    EXPECT_EQ(info.caprect[0], (TCanvasXYWH{0, 0, 480, 540}));
    // The second output's corners (960, 0) and (1920, 1080) become x = 480 and a width of 960 -
    // 480 = 480.
    EXPECT_EQ(info.caprect[1], (TCanvasXYWH{480, 0, 480, 540}));
    EXPECT_EQ(info.caprect[2], (TCanvasXYWH{}));
}

}  // namespace
}  // namespace kav::vp
