// The single-line and vertical text controllers driven the way the renderer drives them: created
// through the factory, opened on an area of a program page, played, and drawn frame by frame into a
// software device.
#include <gtest/gtest.h>

#include "player/controllers/scroll/tests/scroll_harness.h"

namespace kav::controllers {
namespace {

using namespace kav::controllers::testing;

int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST(ScrollController, ElementsRunInTurnWithTheKeptPictureDrawnBetween) {
    Harness h(AreaSetup{});
    EXPECT_EQ(h.controller_->KindCode(), "2");
    h.OpenAndPlay();
    ASSERT_TRUE(h.scroll().FHasPic());
    EXPECT_EQ(h.scroll().fcurplaystunt(), kScrollStuntLeft);
    EXPECT_EQ(h.scroll().D3D_scrollbmplist()->fxname(), "Continuous_left");

    // The first element's colour comes in from the right and moves left.
    int seenRed = 0;
    ASSERT_TRUE(h.RunUntil([&] {
        const QImage f = h.Frame();
        if (Count(f, kColours[0]) > 0) ++seenRed;
        return seenRed >= 3;
    }));

    // Every element start after the first came after at least one frame with the kept pictures.
    int32_t lastKept = h.scroll().KeptFramesBeforeLastStart();
    int32_t started = h.scroll().ElementsStarted();
    bool sawBlue = false;
    ASSERT_TRUE(h.RunUntil([&] {
        if (h.scroll().ElementsStarted() != started) {
            started = h.scroll().ElementsStarted();
            EXPECT_GT(h.scroll().KeptFramesBeforeLastStart(), lastKept) << "start " << started;
            lastKept = h.scroll().KeptFramesBeforeLastStart();
        }
        if (h.scroll().fplayid() == 1 && Count(h.Frame(), kColours[1]) > 0) sawBlue = true;
        return started >= 3;
    }));
    EXPECT_TRUE(sawBlue);
    // One program, play mode 2, main count 1: the list end reports play-over and starts again.
    EXPECT_TRUE(h.controller_->playover());
    EXPECT_EQ(h.scroll().fplayid(), 0);
}

TEST(ScrollController, HeadToTailJoinsEveryElementInElementZerosDirection) {
    AreaSetup s;
    s.directions = {1, 0, 2};
    s.headtail = true;
    Harness h(s);
    h.OpenAndPlay();
    EXPECT_EQ(h.scroll().Fhtdirection(), 1);
    EXPECT_EQ(h.scroll().D3D_scrollbmplist()->fxname(), "Continuous_right");
    ASSERT_TRUE(h.RunUntil([&] { return h.scroll().D3D_scrollbmplist()->startplay(); }));
    // Three one-page elements stitched into one strip.
    EXPECT_EQ(h.scroll().D3D_scrollbmplist()->realwh(), 3 * kW);
    EXPECT_FALSE(h.controller_->playover());
    // One program asked for: the strip's first pass still reports play-over; the strip runs on.
    ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
    EXPECT_EQ(h.scroll().ElementsStarted(), 1);
    EXPECT_TRUE(h.scroll().FOneElementBusy());
    for (int frame = 0; frame < 50; ++frame)
        h.Frame();
    EXPECT_EQ(h.scroll().ElementsStarted(), 1);
}

TEST(ScrollController, StopDuringAnElementSwitchEndsWithoutStartingAnother) {
    Harness h(AreaSetup{});
    h.OpenAndPlay();
    // Draw until the first element has run through and the watcher waits for the kept frame.
    ASSERT_TRUE(h.RunUntil([&] { return !h.scroll().FOneElementBusy(); }));
    const int32_t started = h.scroll().ElementsStarted();
    h.flags_.Set(0, true);
    h.controller_->Stop_new();
    QCoreApplication::processEvents();
    EXPECT_EQ(h.scroll().ElementsStarted(), started);
    EXPECT_TRUE(h.controller_->Stoped());
}

TEST(ScrollController, MissingPackMovesOnToTheNextElement) {
    Harness h(AreaSetup{});
    std::filesystem::remove(h.cache_.path() / "line0.txspic");
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.scroll().fplayid() == 1; }));
}

}  // namespace
}  // namespace kav::controllers
