#include "player/model/arttext/art_text_placement.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

// Element 100 x 40 with border 2 (inner 96 x 36), ink offsets s = 3, t = 5 unless a row says other.
struct Row {
    int position, rotation, pw, ph, t;
    QPoint destination, source;
};

TEST(ArtTextPlacement, EveryRowOfTheTable) {
    const Row rows[] = {
        {0, 0, 60, 30, 5, {2, 2}, {3, 5}},     {0, 1, 60, 30, 5, {2, 2}, {-39, -11}},
        {0, 2, 30, 60, 5, {73, 2}, {0, 3}},    {0, 3, 30, 60, 5, {2, 2}, {5, 21}},
        {1, 0, 60, 50, 5, {2, 2}, {3, 9}},      // taller than the element
        {1, 0, 60, 30, 5, {2, 9}, {3, 5}},      // otherwise
        {1, 0, 60, 40, -3, {2, 1}, {3, -3}},    // (40 - 3 - 40) div 2 rounds toward zero
        {1, 1, 60, 50, 5, {2, 2}, {-39, 4}},    // taller
        {1, 1, 60, 30, 5, {2, 9}, {-39, 0}},    // otherwise
        {1, 2, 120, 60, 5, {2, 2}, {9, 3}},     // wider
        {1, 2, 30, 60, 5, {39, 2}, {0, 3}},     // otherwise
        {1, 3, 120, 20, 5, {2, 2}, {14, -19}},  // wider
        {1, 3, 30, 20, 5, {39, 2}, {5, -19}},   // otherwise
        {2, 0, 60, 50, 5, {2, 2}, {3, 14}},     // taller
        {2, 0, 60, 30, 5, {2, 17}, {3, 5}},     // otherwise
        {2, 1, 60, 30, 5, {2, 2}, {-39, 0}},   {2, 2, 30, 60, 5, {2, 2}, {0, 3}},  // not wider
        {2, 2, 120, 60, 5, {2, 2}, {0, 3}},     // wider: the start is shown as in the narrower case
        {2, 3, 120, 20, 5, {2, 2}, {24, -19}},  // wider
        {2, 3, 30, 20, 5, {77, 2}, {5, -19}},   // otherwise
    };
    for (const Row& r : rows) {
        const auto place = PlaceArtText({r.position, r.rotation, 100, 40, 2, r.pw, r.ph, 3, r.t});
        ASSERT_TRUE(place.has_value()) << r.position << "/" << r.rotation;
        EXPECT_EQ(place->destination, r.destination)
            << r.position << "/" << r.rotation << " " << r.pw << "x" << r.ph;
        EXPECT_EQ(place->source, r.source) << r.position << "/" << r.rotation << " " << r.pw << "x" << r.ph;
    }
}

TEST(ArtTextPlacement, OtherCodesDrawNothing) {
    const std::pair<int, int> codes[] = {{3, 0}, {-1, 0}, {0, 4}, {1, -1}, {2, 7}};
    for (const auto& [position, rotation] : codes)
        EXPECT_FALSE(PlaceArtText({position, rotation, 100, 40, 2, 60, 30, 3, 5}).has_value())
            << position << "/" << rotation;
}

}  // namespace
}  // namespace kav::model
