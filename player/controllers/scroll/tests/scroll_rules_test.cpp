// The single-line area's effect by run direction and rotation, the joined strip's append, and the end
// of the element list by play mode.
#include <gtest/gtest.h>

#include "player/controllers/scroll/scroll_rules.h"

namespace kav::controllers {
namespace {

// One row of the effect table; an empty expected means that the pair of direction and rotation has
// no effect at all.
struct EffectCase {
    int32_t direction;
    int32_t rotate;
    std::optional<ScrollEffect> expected;
};

TEST(ScrollEffect, EveryDirectionAndRotation) {
    const ScrollEffect left{"Continuous_left", 20}, right{"Continuous_right", 22}, art{"static_art", 19};
    // Rotation 1 swaps the two scrolling directions: direction 0 goes left at rotation 0 and right
    // at rotation 1, and direction 1 does the reverse. Rotations 2 and 3 give the scrolling
    // directions no effect, while direction 2 keeps its static effect at all four. The last row
    // covers directions outside 0 to 2, including a negative one.
    const std::vector<EffectCase> cases{
        {0, 0, left},         {0, 1, right},        {0, 2, std::nullopt},  {0, 3, std::nullopt},
        {1, 0, right},        {1, 1, left},         {1, 2, std::nullopt},  {1, 3, std::nullopt},
        {2, 0, art},          {2, 1, art},          {2, 2, art},           {2, 3, art},
        {3, 0, std::nullopt}, {3, 1, std::nullopt}, {-1, 0, std::nullopt}, {5, 2, std::nullopt},
    };
    for (const EffectCase& c : cases)
        EXPECT_EQ(ScrollEffectFor(c.direction, c.rotate), c.expected)
            << "direction " << c.direction << " rotate " << c.rotate;
}

// Directions 0 and 2 share one append side, so a static element zero joins like a left-running
// one.
TEST(ScrollEffect, JoinedStripAppendsByElementZerosDirection) {
    EXPECT_EQ(HeadTailAppendFor(0), HeadTailAppend::LeftToRight);
    EXPECT_EQ(HeadTailAppendFor(2), HeadTailAppend::LeftToRight);
    EXPECT_EQ(HeadTailAppendFor(1), HeadTailAppend::RightToLeft);
    EXPECT_EQ(HeadTailAppendFor(3), HeadTailAppend::Nothing);
    EXPECT_EQ(HeadTailAppendFor(4), HeadTailAppend::Nothing);
}

// One state before the call and the result after it; expected holds the play count left behind as
// well as the two flags.
struct ResultCase {
    const char* name;
    int32_t mode;
    bool governing;
    int32_t playTimes, zoneTimes, mainTimes, proCount, areaCount;
    bool stopFlag;
    ScrollPlayResult expected;
};

TEST(ScrollPlayResultTable, CaseByCase) {
    // Rows two and three show mode 1: with a zone count of 3, a play count of 0 becomes 1, and 2
    // becomes 3 and ends the play. In mode 2 the main count is the limit: 2 rises to 3, is
    // reached, and the count goes back to 0.
    const std::vector<ResultCase> cases{
        {"timed play runs again", 0, true, 3, 1, 1, 2, 1, false, {3, false, false}},
        {"governing area counts", 1, true, 0, 3, 1, 2, 1, false, {1, false, false}},
        {"governing area reaches its count", 1, true, 2, 3, 1, 2, 1, false, {3, true, false}},
        {"governing area with one program never ends", 1, true, 2, 3, 1, 1, 1, false, {3, false, false}},
        {"another area governs", 1, false, 2, 3, 1, 2, 1, false, {2, false, false}},
        {"main count not reached", 2, true, 0, 1, 3, 2, 1, false, {1, false, false}},
        {"main count reached, one program", 2, true, 2, 1, 3, 1, 1, false, {0, true, false}},
        {"main count reached, one area holds", 2, true, 0, 1, 1, 2, 1, false, {0, true, true}},
        {"several areas, no stop yet", 2, true, 0, 1, 1, 2, 3, false, {0, true, false}},
        {"several areas, stop flag set", 2, true, 0, 1, 1, 2, 3, true, {0, true, true}},
        {"unknown mode counts like mode 2", 7, true, 0, 1, 1, 2, 1, false, {0, true, true}},
    };
    for (const ResultCase& c : cases) {
        PlayCountState s;
        s.FPlaymode = c.mode;
        s.fzoneid = "me";
        // The area governs when its own id equals the play zone's id, so the flag is turned into
        // matching or differing ids.
        s.fPlayZoneUsid = c.governing ? "me" : "other";
        s.FPlayTimes = c.playTimes;
        s.FZoneTimes = c.zoneTimes;
        s.FmainTimes = c.mainTimes;
        s.FProCount = c.proCount;
        s.FAreaCount = c.areaCount;
        const ScrollPlayResult r = DecideScrollPlayResult(s, c.stopFlag);
        EXPECT_EQ(r.FPlayTimes, c.expected.FPlayTimes) << c.name;
        EXPECT_EQ(r.playOver, c.expected.playOver) << c.name;
        EXPECT_EQ(r.answer, c.expected.answer) << c.name;
    }
}

}  // namespace
}  // namespace kav::controllers
