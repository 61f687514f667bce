/*
 * Checks the arithmetic behind the dial without a clock or a picture. The dial size gives hand
 * widths and mark sizes, ComputeMarkRing gives the centre and radii on which DialPoint places
 * marks, and ComputeHands gives the lengths and angles that HandPolygon turns into corner points.
 * Angles are in degrees, clockwise from twelve, and y grows downwards, so a point above the centre
 * has the smaller y.
 */
#include "player/model/clock/dial_geometry.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

TEST(DialSizes, FollowTheDialSizeSteps) {
    // The sizes stand in pairs around the steps, such as 127 and 128 or 191 and 192, so a limit
    // that is off by one fails. The pair 63 and 64 gives equal values on both sides.
    const struct {
        int s;
        HandWidths hands;
        DotSizes dots;
    } cases[] = {{10, {2, 1, 1}, {1, 1, 1}},  {63, {2, 1, 1}, {1, 1, 1}},  {64, {2, 1, 1}, {1, 1, 1}},
                 {127, {2, 1, 1}, {1, 1, 1}}, {128, {3, 2, 1}, {2, 2, 1}}, {191, {3, 2, 1}, {2, 2, 1}},
                 {192, {4, 3, 2}, {2, 2, 1}}, {255, {4, 3, 2}, {2, 2, 1}}, {256, {5, 4, 2}, {3, 3, 2}},
                 {383, {5, 4, 2}, {3, 3, 2}}, {384, {6, 5, 2}, {4, 4, 2}}, {511, {6, 5, 2}, {4, 4, 2}},
                 {512, {7, 6, 2}, {5, 5, 2}}, {2000, {7, 6, 2}, {5, 5, 2}}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetClockHandWidths(c.s), c.hands) << c.s;
        EXPECT_EQ(GetClockDotSizes(c.s), c.dots) << c.s;
    }
}

TEST(MarkRing, CentreAndRadii) {
    const struct {
        int w, h, style, size;
        QSize numeral;
        MarkRing ring;
    } cases[] = {
        // 100 x 100 with the default round quarter marks of size 1.
        {100, 100, kMarkRound, 1, {}, {{49, 49}, 47, 42, 45}},
        // Arabic numerals: "12" of 14 x 12 pixels takes the smaller half, 6.
        {100, 100, kMarkArabic, 1, {14, 12}, {{49, 49}, 42, 38, 40}},
        // Odd sizes stay; the smaller side sets the radius.
        {301, 200, kMarkTick, 3, {}, {{150, 99}, 95, 86, 90}},
        {100, 100, kMarkRoman, 1, {31, 12}, {{49, 49}, 42, 38, 40}},
    };
    // The centre is half of the side less one, rounded down: 301 x 200 gives (150, 99). The Roman
    // numeral of 31 x 12 takes 6 from its height, as the Arabic one does, so both rings are equal.
    for (const auto& c : cases)
        EXPECT_EQ(ComputeMarkRing(c.w, c.h, c.style, c.size, c.numeral), c.ring) << c.w << "x" << c.h;
}

TEST(DialPoints, ClockwiseFromTwelve) {
    const QPoint centre(49, 49);
    EXPECT_EQ(DialPoint(centre, 47, 0), QPoint(49, 2));
    EXPECT_EQ(DialPoint(centre, 47, 90), QPoint(96, 49));
    EXPECT_EQ(DialPoint(centre, 47, 180), QPoint(49, 96));
    EXPECT_EQ(DialPoint(centre, 47, 270), QPoint(2, 49));
    EXPECT_EQ(DialPoint(centre, 42, 30), QPoint(70, 13));  // 21 right, 36.37 up
}

TEST(Hands, LengthsAndAnglesAtHalfPastThree) {
    // The hand lengths 5, 7 and 8 count tenths of the radius: 50 x 5 / 10 = 25. Hour 15 wraps to
    // 3, and the half hour adds 15 degrees to 90.
    const HandGeometry g = ComputeHands(100, 100, 5, 7, 8, 15, 30, 0);
    EXPECT_EQ(g.centre, QPoint(50, 50));
    EXPECT_EQ(g.r, 50);
    EXPECT_EQ(g.hourLength, 25);
    EXPECT_EQ(g.minuteLength, 35);
    EXPECT_EQ(g.secondLength, 40);
    EXPECT_EQ(g.tail, 5);
    EXPECT_DOUBLE_EQ(g.hourAngle, 105);
    EXPECT_DOUBLE_EQ(g.minuteAngle, 180);
    EXPECT_DOUBLE_EQ(g.secondAngle, 0);
}

TEST(Hands, CentreRoundsHalvesToEven) {
    // 99 / 2 = 49.5 rounds to 50; 101 / 2 = 50.5 rounds to 50; 97 / 2 = 48.5 rounds to 48.
    EXPECT_EQ(ComputeHands(99, 101, 5, 7, 8, 0, 0, 0).centre, QPoint(50, 50));
    EXPECT_EQ(ComputeHands(97, 300, 5, 7, 8, 0, 0, 0).centre, QPoint(48, 150));
    // The radius follows the smaller side and the same rounding: 97 / 2 = 48.5 gives 48.
    EXPECT_EQ(ComputeHands(97, 300, 5, 7, 8, 0, 0, 0).r, 48);
}

TEST(Hands, PolygonPoints) {
    // The points run from the tail over one flank to the tip and back over the other. The flanks
    // lie 2 to either side of the centre, so the hand is 4 across.
    const auto up = HandPolygon({50, 50}, 5, 2, 25, 0);
    EXPECT_EQ(up[0], QPoint(50, 55));
    EXPECT_EQ(up[1], QPoint(48, 50));
    EXPECT_EQ(up[2], QPoint(50, 25));
    EXPECT_EQ(up[3], QPoint(52, 50));
    const auto right = HandPolygon({50, 50}, 5, 2, 25, 90);
    EXPECT_EQ(right[0], QPoint(45, 50));
    EXPECT_EQ(right[1], QPoint(50, 48));
    EXPECT_EQ(right[2], QPoint(75, 50));
    EXPECT_EQ(right[3], QPoint(50, 52));
}

TEST(Numerals, TablesByHour) {
    // Index 0 is the top of the dial and therefore reads 12.
    EXPECT_STREQ(ArabicNumeral(0), "12");
    EXPECT_STREQ(ArabicNumeral(3), "3");
    EXPECT_STREQ(RomanNumeral(8), "VIII");
    // Hours run from 0 to 11, and an index past them gives an empty text.
    EXPECT_STREQ(RomanNumeral(12), "");
}

}  // namespace
}  // namespace kav::model
