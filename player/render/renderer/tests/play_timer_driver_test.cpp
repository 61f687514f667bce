/*
 * Checks that PlayTimerDriver runs by the state of a PlayTimer record. The driver takes over
 * changes only when Follow is called with the record, and Fire calls the callback only while the
 * driver is active.
 */
#include "player/render/renderer/play_timer_driver.h"

#include <gtest/gtest.h>

namespace kav::render {
namespace {

using namespace std::chrono_literals;
using kav::render::playback::PlayTimer;

TEST(PlayTimerDriver, FollowsTheRecordAndFiresOnlyWhileRunning) {
    int fired = 0;
    PlayTimerDriver driver([&] { ++fired; });
    PlayTimer record;
    record.interval = 50ms;

    // The record has an interval but was not started, so following it does not make the driver
    // run.
    driver.Follow(record);
    EXPECT_FALSE(driver.Active());
    driver.Fire();
    EXPECT_EQ(fired, 0);

    record.Start();
    driver.Follow(record);
    EXPECT_TRUE(driver.Active());
    EXPECT_EQ(driver.Interval(), 50ms);
    driver.Fire();
    EXPECT_EQ(fired, 1);

    EXPECT_FALSE(driver.Active());  // held after firing until the record is followed again
    driver.Follow(record);
    EXPECT_TRUE(driver.Active());

    record.interval = 2000ms;  // a new interval takes effect at once
    driver.Follow(record);
    EXPECT_EQ(driver.Interval(), 2000ms);

    record.interval = 0ms;  // no interval: it does not run
    driver.Follow(record);
    EXPECT_FALSE(driver.Active());
    // The interval is put back so that the stop below is the only reason left for the driver not
    // to run.
    record.interval = 2000ms;

    record.Stop();
    driver.Follow(record);
    EXPECT_FALSE(driver.Active());
    driver.Fire();
    EXPECT_EQ(fired, 1);
}

TEST(PlayTimerDriver, StartCountsRestarts) {
    PlayTimer record;
    record.Start();
    record.Stop();
    record.Start();
    EXPECT_TRUE(record.enabled);
    // Only Start raises the count; the Stop in between leaves it alone.
    EXPECT_EQ(record.starts, 2u);
}

}  // namespace
}  // namespace kav::render
