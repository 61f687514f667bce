/*
 * Checks the decision taken from the play counts in each play mode, and the bounded wait that may
 * follow it. The decision is a plain function of its state, so a table covers it. The wait runs on
 * a manual clock and is steered by the message pump, which lets the test count its rounds exactly.
 */
#include <gtest/gtest.h>

#include "platform/win/clock.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/play_result.h"

namespace kav::controllers {
namespace {

struct Case {
    const char* name;
    PlayCountState state;
    PlayResultStep expected;
};

class PlayResultTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlayResultTest, DecidesByPlayModeAndCounts) {
    const Case& c = GetParam();
    const PlayResultStep step = DecidePlayResult(c.state);
    // The modes treat a reached count differently: mode 1 goes from 2 to 3 of 3 and keeps the 3,
    // while mode 2 reaches 2 of 2 and goes back to 0.
    EXPECT_EQ(step.FPlayTimes, c.expected.FPlayTimes);
    EXPECT_EQ(step.playOver, c.expected.playOver);
    EXPECT_EQ(step.waitForStop, c.expected.waitForStop);
    EXPECT_EQ(step.answer, c.expected.answer);
}

// state: mode, zone id, governing id, play times, zone times, main times, program count, area count
// expected: play times, play over, wait for stop, answer
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayResultTest,
    ::testing::Values(
        Case{"RepeatModeNeverEnds", {0, "a", "a", 7, 1, 1, 3, 3}, {7, false, false, false}},
        Case{"ModeOneOtherAreaRunsOn", {1, "a", "b", 4, 1, 1, 1, 2}, {4, false, false, false}},
        Case{"ModeOneGoverningCounts", {1, "a", "a", 0, 3, 1, 1, 2}, {1, false, false, false}},
        Case{"ModeOneGoverningReachesCount", {1, "a", "a", 2, 3, 1, 1, 2}, {3, true, false, false}},
        Case{"ModeOneKeepsCountingPastTheCount", {1, "a", "a", 3, 3, 1, 1, 2}, {4, true, false, false}},
        Case{"ModeTwoCounts", {2, "a", "b", 0, 1, 2, 3, 3}, {1, false, false, false}},
        Case{"ModeTwoReachedOneProgram", {2, "a", "b", 1, 1, 2, 1, 3}, {0, true, false, false}},
        Case{"ModeTwoReachedSingleArea", {2, "a", "b", 1, 1, 2, 3, 1}, {0, true, false, true}},
        Case{"ModeTwoReachedSeveralAreasWaits", {2, "a", "b", 1, 1, 2, 3, 3}, {0, true, true, false}},
        Case{"OtherModeActsAsModeTwo", {5, "a", "b", 0, 1, 1, 1, 1}, {0, true, false, false}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(PlayResultWait, EndsEarlyWhenTheStopFlagIsSetAndGivesUpAfterAThousandRounds) {
    kav::win::ManualClock clock;
    PlayStopFlags flags(2);
    ControllerEnvironment env;
    env.clock = &clock;
    env.stopFlags = &flags;
    int pumps = 0;
    env.processMessages = [&] {
        // The fifth pump sets the flag, so the wait has slept five rounds of 1 ms when it sees it.
        if (++pumps == 5) flags.Set(1, true);
    };
    EXPECT_TRUE(WaitForStopAfterPlayOver(env, 1));
    EXPECT_EQ(clock.slept(), std::chrono::milliseconds(5));

    flags.Set(1, false);
    // Starting above 5 keeps the pump from setting the flag again, so only the round limit can end
    // the wait.
    pumps = 100;
    // The slept time adds up over the whole test, so the first wait is subtracted.
    const auto before = clock.slept();
    EXPECT_FALSE(WaitForStopAfterPlayOver(env, 1));
    EXPECT_EQ(clock.slept() - before, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace kav::controllers
