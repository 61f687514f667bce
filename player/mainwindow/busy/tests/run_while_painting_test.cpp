// A long call from the window thread: it runs elsewhere while the window thread goes on handling its
// events, and what it throws reaches the caller.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "player/mainwindow/busy/run_while_painting.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

TEST(RunWhilePainting, WindowThreadHandlesItsEventsWhileTheCallRuns) {
    std::atomic<bool> handled{false};
    QTimer::singleShot(0, [&] { handled = true; });
    const std::thread::id window = std::this_thread::get_id();
    std::thread::id ranOn;
    bool sawEvent = false;
    RunWhilePainting([&] {
        ranOn = std::this_thread::get_id();
        // The call waits for an event of the window thread: made in place, it would wait in vain.
        sawEvent = kav::testing::WaitUntil([&] { return handled.load(); });
    });
    EXPECT_NE(ranOn, window);
    EXPECT_TRUE(sawEvent);
}

TEST(RunWhilePainting, ReturnsAfterTheCallAndPassesOnWhatItThrew) {
    bool ended = false;
    RunWhilePainting([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ended = true;
    });
    EXPECT_TRUE(ended);
    EXPECT_THROW(RunWhilePainting([] { throw std::runtime_error("no card"); }), std::runtime_error);
}

}  // namespace
}  // namespace kav::mainwindow
