/*
 * Checks play-time accounting at three levels: the functions that turn a timing into runs, seconds
 * and ticks, the counter stepped by hand one tick at a time, and the thread that runs on a manual
 * clock. The counter tests need neither clock nor thread. The thread tests wait on atomics written
 * by the callbacks and end the loop through its message queue.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/win/clock.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/placeholder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

struct TimingCase {
    const char* name;
    PlaceholderTiming timing;
    int32_t runs;
    int32_t seconds;
};

class PlaceholderTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(PlaceholderTimingTest, RunsAndSecondsByPlayMode) {
    const auto& c = GetParam();
    EXPECT_EQ(PlaceholderRunTimes(c.timing), c.runs);
    EXPECT_EQ(PlaceholderSecondsPerRun(c.timing), c.seconds);
    // Five ticks make a second: 40 runs of 1 s give 200 ticks, 2 runs of 7 s give 70, and an
    // unknown mode gives 0 whatever its seconds.
    EXPECT_EQ(PlaceholderTicksPerRun(c.timing), c.runs * c.seconds * 5);
}

// timing: mode, governing, play time, zone times, main times, AreaNullTime
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceholderTimingTest,
    ::testing::Values(TimingCase{"TimedUsesPlayTimeAndOneSecond", {0, false, 40, 2, 3, 7}, 40, 1},
                      TimingCase{"GoverningAreaUsesZoneTimes", {1, true, 40, 2, 3, 7}, 2, 7},
                      TimingCase{"OtherAreaUsesMainTimes", {1, false, 40, 2, 3, 7}, 3, 7},
                      TimingCase{"ThroughUsesMainTimes", {2, true, 40, 2, 3, 5}, 3, 5},
                      TimingCase{"UnknownModeRunsNothing", {9, true, 40, 2, 3, 5}, 0, 5}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

// Ticks until the first report, or -1 when none comes within `limit`.
int TicksToFirstReport(const PlaceholderTiming& timing, int limit) {
    PlaceholderCounter counter(timing);
    for (int tick = 1; tick <= limit; ++tick) {
        // No leave message and no pause, so the count alone decides the result.
        if (counter.Tick([] { return false; }, false) == PlaceholderCounter::TickResult::PlayOver)
            return tick;
    }
    return -1;
}

TEST(PlaceholderCounter, ReportsAfterTheTicksOfItsRunsAndThenAgain) {
    const PlaceholderTiming timing{2, false, 0, 1, 2, 1};  // 1 s x 2 runs x 5 = 10 ticks
    EXPECT_EQ(TicksToFirstReport(timing, 100), 11);        // ten counted ticks, reported on the next one
    PlaceholderCounter counter(timing);
    std::vector<int> reports;
    for (int tick = 1; tick <= 40; ++tick) {
        if (counter.Tick([] { return false; }, false) == PlaceholderCounter::TickResult::PlayOver) {
            reports.push_back(tick);
        }
    }
    // The gap is ten ticks and not eleven, so the reporting tick itself counts toward the next
    // round: 11 to 20 are counted, 21 reports.
    EXPECT_EQ(reports, (std::vector<int>{11, 21, 31}));
}

TEST(PlaceholderCounter, NeverReportsInTimedPlay) {
    // The timing works out to 1 x 1 x 5 = 5 ticks, so a limit of 10000 leaves room for many rounds
    // that must stay silent.
    EXPECT_EQ(TicksToFirstReport({0, true, 1, 1, 1, 1}, 10000), -1);
}

TEST(PlaceholderCounter, PauseHoldsTheCountAndLeaveEndsIt) {
    PlaceholderCounter counter({2, false, 0, 1, 1, 1});
    for (int i = 0; i < 3; ++i)
        counter.Tick([] { return false; }, false);
    // Twenty paused ticks would fill the five-tick round four times over if they counted.
    for (int i = 0; i < 20; ++i)
        counter.Tick([] { return false; }, true);
    EXPECT_EQ(counter.count(), 3);
    EXPECT_EQ(counter.Tick([] { return true; }, false), PlaceholderCounter::TickResult::Leave);
}

TEST(PlaceholderCounter, AReportingTickLeavesTheMessageWaiting) {
    PlaceholderCounter counter({2, false, 0, 1, 1, 1});  // 5 ticks
    for (int i = 0; i < 5; ++i)
        counter.Tick([] { return false; }, false);
    bool asked = false;
    // The assignment yields true, so asking would both set the flag and answer Leave. The report
    // comes first and the message is left for the next tick.
    EXPECT_EQ(counter.Tick([&] { return asked = true; }, false), PlaceholderCounter::TickResult::PlayOver);
    EXPECT_FALSE(asked);
    EXPECT_EQ(counter.Tick([] { return true; }, false), PlaceholderCounter::TickResult::Leave);
}

struct ThreadFixture {
    kav::win::ManualClock clock;
    PlayStopFlags flags{1};
    ControllerEnvironment env;
    ThreadFixture() {
        env.clock = &clock;
        env.stopFlags = &flags;
        // A wait measures this bound on the manual clock, where sleeping takes no real time, so a
        // short bound would be used up at once.
        env.waitBound = std::chrono::hours(1);
    }
};

TEST(PlaceholderThread, LeaveMessageBeforeTheFirstTickEndsIt) {
    ThreadFixture f;
    std::atomic<int> ends{0};
    std::atomic<int> reports{0};
    threadnullshow thread(
        f.env, {0, false, 1000, 1, 1, 5}, [&] { ++reports; }, [&] { ++ends; });
    // Posted before the start, so the queue has to keep it until the thread first looks.
    thread.Queue().Post(kMsgLeavePlaceholder);
    thread.Start();
    // No stop request: the message alone ends the loop at the first tick.
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return thread.Finished(); }));
    EXPECT_EQ(ends.load(), 1);
    EXPECT_EQ(reports.load(), 0);
    // The timing alone would need 1000 x 1 x 5 = 5000 ticks.
    EXPECT_LE(thread.ticks(), 1);
}

TEST(PlaceholderThread, ReportsPlayOverOnItsOwnAndLeavesOnTheMessage) {
    ThreadFixture f;
    std::atomic<int> reports{0};
    std::atomic<bool> ended{false};
    threadnullshow thread(
        f.env, {2, false, 0, 1, 1, 1}, [&] { ++reports; }, [&] { ended = true; });
    thread.Start();
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return reports.load() >= 1; }));
    thread.Queue().Post(kMsgLeavePlaceholder);
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return ended.load(); }));
    // Five ticks are counted and the sixth reports; more may pass before the message is seen.
    EXPECT_GE(thread.ticks(), 6);
}

}  // namespace
}  // namespace kav::controllers
