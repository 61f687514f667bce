#include "player/controllers/contract/ui_idle_tick.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

// The tick follows the user-interface thread's event loop: it moves on when the loop turns to wait,
// and stands still while the thread is busy outside it.
TEST(UiIdleTick, StampedWhenTheEventLoopWaits) {
    kav::win::ManualClock clock;
    UiIdleTick tick(clock);
    const uint32_t start = clock.TickCount();
    EXPECT_EQ(tick.IdleEventTick(), start);
    tick.FollowApplication();
    clock.Advance(1500ms);
    // Busy: no event loop ran.
    EXPECT_EQ(tick.IdleEventTick(), start);
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(tick.IdleEventTick(), start + 1500);
}

TEST(UiIdleTick, StampTakesTheClocksTimeAndAnEndedTickFollowsNothing) {
    kav::win::ManualClock clock;
    {
        UiIdleTick tick(clock);
        tick.FollowApplication();
        clock.Advance(250ms);
        tick.Stamp();
        EXPECT_EQ(tick.IdleEventTick(), clock.TickCount());
    }
    // The loop runs on after the tick has gone.
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace
}  // namespace kav::controllers
