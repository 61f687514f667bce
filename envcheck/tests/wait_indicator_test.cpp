/*
 * Tests the busy-wait indicator with a stepped clock and a message window that plays the dialog.
 * ShowBusyWait posts the start message and returns only after HideBusyWait, so each look at the
 * visible form has to happen in the fixture's handler, through the during_ hook. The handler
 * records the post, runs the hook and hides the indicator; checks placed after a show therefore
 * see the ended state.
 */
#include "envcheck/dialog/wait_indicator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <functional>

#include "common/busyframes/circle_frames.h"
#include "testing/stepped_clock.h"

namespace kav::envcheck {
namespace {

using kav::testing::SteppedClock;

QByteArray SolidPng(QColor color) {
    QImage image(36, 36, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Several short rounds rather than one, because handling one event may queue another, as a frame
// handed over by the indicator's thread can.
void PumpPending() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A dialog stand-in: its message window receives 2034 inside the indicator's modal run, lets the test
// look at the indicator there, and ends the run as the dialog does after its work.
class WaitIndicatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent_.setGeometry(200, 100, 440, 383);
        parent_.show();
        // The handler reaches the indicator through indicator_ when the message arrives, so a test
        // must call Make before its first show.
        messages_.Bind(kMsgStartTest, [this](kav::win::WParam w, kav::win::LParam l) {
            posts_.emplace_back(w, l);
            if (during_) during_();
            indicator_->HideBusyWait();
            return kav::win::LResult{0};
        });
    }

    void Make(std::vector<QByteArray> frames) {
        indicator_ = std::make_unique<EnvWaitIndicator>(std::move(frames), "Wait...", clock_);
    }

    QWidget parent_;
    kav::win::MessageWindow messages_;
    std::vector<std::pair<kav::win::WParam, kav::win::LParam>> posts_;
    std::function<void()> during_;
    SteppedClock clock_;
    // Declared last so that it is destroyed first, while the clock it was given still exists.
    std::unique_ptr<EnvWaitIndicator> indicator_;
};

TEST_F(WaitIndicatorTest, EachShowPostsTheStartOnceAndRunsModallyWithItsOwnThread) {
    Make({});
    EXPECT_FALSE(indicator_->form().isVisible()) << "created hidden";
    EXPECT_EQ(indicator_->form().windowTitle(), "Wait...");
    int shows = 0;
    during_ = [&] {
        ++shows;
        EXPECT_TRUE(indicator_->form().isVisible());
        EXPECT_NE(indicator_->thread(), nullptr);
    };
    indicator_->ShowBusyWait(&parent_, messages_.handle(), 1, 0);
    EXPECT_EQ(posts_, (std::vector<std::pair<kav::win::WParam, kav::win::LParam>>{{1, 0}}));
    EXPECT_EQ(indicator_->thread(), nullptr) << "the hide ended the thread";
    EXPECT_FALSE(indicator_->form().isVisible());

    indicator_->ShowBusyWait(&parent_, messages_.handle(), 7, 9);
    EXPECT_EQ(shows, 2) << "a new thread for the second show";
    ASSERT_EQ(posts_.size(), 2u);
    EXPECT_EQ(posts_[1], (std::pair<kav::win::WParam, kav::win::LParam>{7, 9}));
}

TEST_F(WaitIndicatorTest, CentredOverTheParentAndClampedAtTheScreenCorner) {
    Make({});
    QPoint at;
    during_ = [&] { at = indicator_->form().pos(); };
    indicator_->ShowBusyWait(&parent_, messages_.handle(), 1, 0);
    EXPECT_EQ(at, kav::common::BusyFormPosition(parent_.frameGeometry()));
    EXPECT_EQ(indicator_->form().size(), QSize(36, 36));

    // The parent's centre is about (-140, -95), so a centred form would start at negative
    // coordinates on both axes.
    parent_.setGeometry(-300, -200, 320, 210);  // mostly above and left of the screen
    indicator_->ShowBusyWait(&parent_, messages_.handle(), 1, 0);
    EXPECT_EQ(at, QPoint(0, 0));
    // Centring 36 pixels over 20 gives 10 - 18 = -8, which the clamp must bring up to 0.
    parent_.setGeometry(0, 0, 20, 20);  // smaller than the spinner at the corner
    indicator_->ShowBusyWait(&parent_, messages_.handle(), 1, 0);
    EXPECT_EQ(at, QPoint(0, 0));
}

TEST_F(WaitIndicatorTest, CircleShowsFromTheFirstFifthTickAndTheLastFrameIsEmpty) {
    Make({SolidPng(Qt::red), SolidPng(Qt::blue)});
    int granted = 0;
    auto runTicks = [&](int ticks) {
        // Grant adds to what was released before, so only the difference is given: for 4, 5, 10
        // and 15 ticks that is 3, 1, 5 and 5 sleeps. One fewer than ticks is released in total, so
        // the thread stops in sleep number ticks, and reaching it proves that the work before it
        // is done.
        clock_.Grant(ticks - 1 - granted);
        granted = ticks - 1;
        ASSERT_TRUE(clock_.WaitForSleeps(ticks));
        PumpPending();
    };
    std::vector<QColor> centre;
    during_ = [&] {
        runTicks(4);
        EXPECT_EQ(indicator_->form().FramesShown(), 0) << "nothing before the fifth tick";
        runTicks(5);
        EXPECT_TRUE(indicator_->thread()->f_showbk());
        centre.push_back(indicator_->form().CurrentFrame().pixelColor(18, 18));
        runTicks(10);
        centre.push_back(indicator_->form().CurrentFrame().pixelColor(18, 18));
        runTicks(15);
        centre.push_back(indicator_->form().CurrentFrame().pixelColor(18, 18));
    };
    indicator_->ShowBusyWait(&parent_, messages_.handle(), 1, 0);
    // Samples at ticks 5, 10 and 15: with two frames the third sample is the first frame again.
    EXPECT_EQ(centre, (std::vector<QColor>{Qt::red, Qt::blue, Qt::red}));
    PumpPending();
    // Three frames came from ticks 5, 10 and 15; the fourth is the nearly transparent one shown at
    // the end.
    EXPECT_EQ(indicator_->form().FramesShown(), 4);
    EXPECT_EQ(indicator_->form().CurrentFrame().pixelColor(18, 18).alpha(), 2) << "ended: almost transparent";
}

}  // namespace
}  // namespace kav::envcheck
