// The clock thread's pacing and its play-time rule.
#include <gtest/gtest.h>

#include "player/controllers/clock/time_show_cycle.h"

namespace kav::controllers {
namespace {

using std::chrono::milliseconds;

// Even with a setting of 30, mode 0 counts one second per run.
TEST(TimeShowCycle, SecondsPerRunIsTheSettingExceptInTimedPlay) {
    EXPECT_EQ(TimeShowSecondsPerRun(0, 30), 1);
    EXPECT_EQ(TimeShowSecondsPerRun(1, 30), 30);
    EXPECT_EQ(TimeShowSecondsPerRun(2, 7), 7);
}

TEST(TimeShowCycle, SleepFillsTheSecondAfterTheBuildingTime) {
    struct Case {
        int elapsed;
        int sleep;
    };
    // The pairs 999 and 1000 pin the point where the sleep reaches zero, and -5 must count as no
    // time spent instead of lengthening the sleep to 1005.
    for (const Case c :
         {Case{0, 1000}, Case{300, 700}, Case{999, 1}, Case{1000, 0}, Case{2500, 0}, Case{-5, 1000}}) {
        EXPECT_EQ(TimeShowCycleSleep(milliseconds(c.elapsed)), milliseconds(c.sleep)) << c.elapsed;
    }
}

// Counts of 59 and 60 lie on either side of the share, and 61 shows that overshooting it still
// reports. A flag already set, or mode 0 or 3, answers false however high the count.
TEST(TimeShowCycle, PlayOverOnlyInCountedModesOnceTheShareIsReached) {
    struct Case {
        int32_t mode;
        bool alreadySet;
        int32_t counted;
        bool due;
    };
    // U = 30, R = 2: the share is 60 seconds.
    for (const Case c : {Case{2, false, 59, false}, Case{2, false, 60, true}, Case{1, false, 61, true},
                         Case{2, true, 60, false}, Case{0, false, 1000, false}, Case{3, false, 60, false}}) {
        EXPECT_EQ(TimeShowPlayOverDue(c.mode, c.alreadySet, c.counted, 30, 2), c.due)
            << c.mode << " " << c.alreadySet << " " << c.counted;
    }
}

}  // namespace
}  // namespace kav::controllers
