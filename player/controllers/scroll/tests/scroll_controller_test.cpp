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

struct PlaceholderCase {
    int32_t proCount;
    bool reports;
};

class ScrollPlaceholder : public ::testing::TestWithParam<PlaceholderCase> {};

// An area without elements shows its name in white on black inside its border; after its share of
// the page it reports its play-over only when the window plays several programs.
TEST_P(ScrollPlaceholder, NameOnBlackInsideTheBorderAndPlayOverWithSeveralPrograms) {
    const PlaceholderCase& c = GetParam();
    AreaSetup s;
    s.directions = {};
    s.proCount = c.proCount;
    s.width = 60;
    s.height = 24;
    s.border = 2;
    s.borderColour = 0x00FF00;  // GDI green
    s.name = "Hall";
    Harness h(s);
    h.env_.areaNullTime = 1;  // one run: 1 s x 1 x 5 ticks of 200 ms
    h.OpenAndPlay();
    ASSERT_TRUE(h.scroll().FHasNull());
    const QImage frame = h.Frame();
    int white = 0;
    QRect written;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const QRgb p = frame.pixel(x, y);
            const bool ring =
                x < s.border || y < s.border || x >= s.width - s.border || y >= s.height - s.border;
            if (ring) {
                ASSERT_EQ(p, 0xFF00FF00u) << x << "," << y;
                continue;
            }
            // Inside: black, with the name in white (its edges smoothed to greys).
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            if (qGray(p) > 0xC0) {
                ++white;
                written |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(white, 10) << "no name drawn";
    // Drawn from (B, B) of the inner picture, which starts B in from the area's corner.
    EXPECT_GE(written.left(), 2 * s.border);
    EXPECT_GE(written.top(), 2 * s.border);
    EXPECT_LT(written.left(), 2 * s.border + 4);
    // Well past the placeholder's share of the page (report at its sixth tick).
    ASSERT_TRUE(h.RunUntil([&] { return h.scroll().PlaceholderTicks() >= 30 || h.controller_->playover(); }));
    if (c.reports) {
        ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
    }
    EXPECT_EQ(h.controller_->playover(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Programs, ScrollPlaceholder,
                         ::testing::Values(PlaceholderCase{1, false}, PlaceholderCase{2, true}),
                         [](const ::testing::TestParamInfo<PlaceholderCase>& info) {
                             return info.param.reports ? "SeveralPrograms" : "OneProgram";
                         });

// Plays the area until the first element's colour has come partly in; answers the last frame and
// the pixels of that colour one frame's step added to it.
struct StepFrame {
    QImage frame;
    int step = 0;
};
StepFrame ScrollInPart(Harness& h) {
    h.OpenAndPlay();
    int red = 0;
    EXPECT_TRUE(h.RunUntil([&] {
        red = Count(h.Frame(), kColours[0]);
        return red >= 4 * kH && red <= kW * kH / 2;
    }));
    StepFrame last{h.Frame(), 0};
    last.step = Count(last.frame, kColours[0]) - red;
    EXPECT_GT(last.step, 0);
    return last;
}

TEST(ScrollController, CopyOfTheAreaShowsTheSameStripWithoutMovingIt) {
    Harness h(AreaSetup{});
    const auto [own, step] = ScrollInPart(h);
    for (int copy = 0; copy < 5; ++copy)
        EXPECT_EQ(h.CopyFrame(kLeft, kTop + 2 * kH), own) << "copy " << copy;
    // The area's own entry moves the strip by one step, as if no copy had been drawn.
    EXPECT_EQ(Count(h.Frame(), kColours[0]) - Count(own, kColours[0]), step);
}

TEST(ScrollController, PauseHoldsThePictureAndPlayGoesOnFromThere) {
    Harness h(AreaSetup{});
    const auto [last, step] = ScrollInPart(h);
    h.controller_->pause();
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(h.Frame(), last) << "paused frame " << frame;
    h.controller_->play();
    EXPECT_EQ(Count(h.Frame(), kColours[0]) - Count(last, kColours[0]), step);
}

}  // namespace
}  // namespace kav::controllers
