/*
 * Checks where the clock's texts are placed, using plain sizes and expected points, so no font or
 * picture is needed. The parameterised cases run LayoutClockItems over four item slots, stacked or
 * on one line, with each alignment. A separate test covers AutoDialLabels, which places the
 * constant text, date and week on the dial.
 */
#include "player/model/clock/clock_layout.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

using Items = std::array<ClockItem, 4>;
using Places = std::array<QPoint, 4>;

// One call of LayoutClockItems with its expected result. Items and places correspond by index, and
// index 0 is the constant text. In the cases below, align 0 is left, 1 centre and 2 right.
struct LayoutCase {
    const char* what;
    Items items;
    int width, height, textHeight, blank;
    bool oneLine;
    int align;
    Places places;
};

class ClockItemLayout : public ::testing::TestWithParam<LayoutCase> {};

// Compares all four places at once, so a hidden item must also come back as (0, 0). `what` is
// printed on failure to tell the cases apart.
TEST_P(ClockItemLayout, PlacesTheShownItems) {
    const auto& c = GetParam();
    EXPECT_EQ(LayoutClockItems(c.items, c.width, c.height, c.textHeight, c.blank, c.oneLine, c.align),
              c.places)
        << c.what;
}

// A default item is not shown. It takes no room in the layout, unlike a shown item of size 0 x 0,
// which still adds a blank on one line.
const ClockItem kHidden{};

// Stacked lines share the spare height as equal gaps, and the last is placed from the bottom: (100
// - 4 * 12) / 5 gives 10, so the tops are 10, 32, 54 and 100 - 10 - 12 = 78. Without room, the
// tops step by 40 / 4 = 10 and the last sits at 40 - 12 = 28, overlapping the one before. On one
// line the blank separates the items: 30 + 5 + 40 = 75 wide, centred in 200, starts at 62, and the
// second item at 62 + 30 + 5 = 97. A text taller than the drawing starts at y 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockItemLayout,
    ::testing::Values(LayoutCase{"four lines in 100 pixels",
                                 {{{true, {40, 12}}, {true, {60, 12}}, {true, {50, 12}}, {true, {80, 12}}}},
                                 100,
                                 100,
                                 12,
                                 4,
                                 false,
                                 1,
                                 {{{30, 10}, {20, 32}, {25, 54}, {10, 78}}}},
                      LayoutCase{"four lines without room",
                                 {{{true, {10, 12}}, {true, {10, 12}}, {true, {10, 12}}, {true, {10, 12}}}},
                                 100,
                                 40,
                                 12,
                                 4,
                                 false,
                                 0,
                                 {{{0, 0}, {0, 10}, {0, 20}, {0, 28}}}},
                      LayoutCase{"one line alone is centred",
                                 {{kHidden, kHidden, kHidden, {true, {60, 12}}}},
                                 100,
                                 50,
                                 12,
                                 4,
                                 false,
                                 1,
                                 {{{0, 0}, {0, 0}, {0, 0}, {20, 19}}}},
                      LayoutCase{"two lines right aligned",
                                 {{kHidden, {true, {30, 10}}, kHidden, {true, {20, 10}}}},
                                 100,
                                 40,
                                 10,
                                 4,
                                 false,
                                 2,
                                 {{{0, 0}, {70, 6}, {0, 0}, {80, 24}}}},
                      LayoutCase{"three lines with the constant text",
                                 {{{true, {30, 10}}, {true, {30, 10}}, {true, {30, 10}}, kHidden}},
                                 100,
                                 70,
                                 10,
                                 4,
                                 false,
                                 0,
                                 {{{0, 10}, {0, 30}, {0, 50}, {0, 0}}}},
                      LayoutCase{"three lines without the constant text",
                                 {{kHidden, {true, {30, 10}}, {true, {30, 10}}, {true, {30, 10}}}},
                                 100,
                                 70,
                                 10,
                                 4,
                                 false,
                                 0,
                                 {{{0, 0}, {0, 10}, {0, 30}, {0, 50}}}},
                      LayoutCase{"one line centred",
                                 {{kHidden, {true, {30, 12}}, kHidden, {true, {40, 12}}}},
                                 200,
                                 50,
                                 12,
                                 5,
                                 true,
                                 1,
                                 {{{0, 0}, {62, 19}, {0, 0}, {97, 19}}}},
                      LayoutCase{"an empty constant text still counts on one line",
                                 {{{true, {0, 0}}, {true, {30, 12}}, kHidden, kHidden}},
                                 200,
                                 50,
                                 12,
                                 5,
                                 true,
                                 0,
                                 {{{0, 19}, {5, 19}, {0, 0}, {0, 0}}}},
                      LayoutCase{"one line right aligned",
                                 {{kHidden, kHidden, kHidden, {true, {40, 12}}}},
                                 100,
                                 10,
                                 12,
                                 5,
                                 true,
                                 2,
                                 {{{0, 0}, {0, 0}, {0, 0}, {60, 0}}}}));

// Labels are centred across the width, the constant text within the upper half and the others
// within the lower: (300 - 60) / 2 = 120 and (100 - 20) / 2 = 40. With both date and week, half of
// the spare 60 goes above the date, giving 130, and the week follows directly at 150. When they do
// not fit, the date starts at the middle, 100, and the week ends at the bottom edge, 200 - 60 =
// 140, so the two overlap.
TEST(DialLabelLayout, AutomaticPlaces) {
    // A 300 x 200 dial with a 20-pixel-high constant text.
    EXPECT_EQ(AutoDialLabels({60, 20}, {}, {}, 300, 200), (DialLabels{{120, 40}, {0, 0}, {0, 0}}));
    // Nothing shown: every place is 0.
    EXPECT_EQ(AutoDialLabels({}, {}, {}, 300, 200), (DialLabels{}));
    // The date alone in the lower half.
    EXPECT_EQ(AutoDialLabels({}, {100, 20}, {}, 300, 200), (DialLabels{{0, 0}, {100, 140}, {0, 0}}));
    // The week alone without room.
    EXPECT_EQ(AutoDialLabels({}, {}, {50, 120}, 300, 200), (DialLabels{{0, 0}, {0, 0}, {125, 100}}));
    // Both: g = 100 - 20 - 20 = 60.
    EXPECT_EQ(AutoDialLabels({}, {100, 20}, {50, 20}, 300, 200),
              (DialLabels{{0, 0}, {100, 130}, {125, 150}}));
    // Both without room.
    EXPECT_EQ(AutoDialLabels({}, {100, 60}, {50, 60}, 300, 200),
              (DialLabels{{0, 0}, {100, 100}, {125, 140}}));
}

}  // namespace
}  // namespace kav::model
