// The vertical text controller driven frame by frame: the loading thread gives the page layer the
// element's numbers, the watcher starts the next element itself, and the head-to-tail flag plays
// nothing.
#include <gtest/gtest.h>

#include "player/controllers/scroll/tests/scroll_harness.h"
#include "player/controllers/scrollvti/mctrl_scroll_vti.h"

namespace kav::controllers {
namespace {

using kav::controllers::testing::AreaSetup;
using kav::controllers::testing::Harness;

AreaSetup Vertical(std::vector<int32_t> directions, int32_t interval = 1) {
    AreaSetup s;
    s.type = "singletextvti";
    s.registerKind = RegisterScrollVtiController;
    s.directions = std::move(directions);
    s.interval = interval;
    return s;
}

TMCtrlScrollVti& Vti(Harness& h) {
    return static_cast<TMCtrlScrollVti&>(*h.controller_);
}

TEST(VtiController, OneElementOfOneProgramLoopsWithItsIntervalInMilliseconds) {
    Harness h(Vertical({3}, 3));
    EXPECT_EQ(h.controller_->KindCode(), "7");
    h.OpenAndPlay();
    auto* layer = Vti(h).D3D_scrollbmplist();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return layer->startplay(); }));
    EXPECT_EQ(layer->runinterval(), 3000);
    EXPECT_TRUE(layer->loop());
    EXPECT_EQ(layer->runspeed(), 18 - 0);
    EXPECT_EQ(layer->runstunt(), 3);
}

TEST(VtiController, TwoElementsFollowEachOtherWithoutLooping) {
    Harness h(Vertical({26, 25}));
    h.OpenAndPlay();
    auto* layer = Vti(h).D3D_scrollbmplist();
    ASSERT_TRUE(h.RunUntil([&] { return layer->startplay(); }));
    EXPECT_FALSE(layer->loop());
    EXPECT_EQ(layer->fxname(), "Continuous_downward");
    // The watcher starts element 1 itself once element 0's pages are complete.
    ASSERT_TRUE(h.RunUntil([&] { return Vti(h).fplayid() == 1 && layer->startplay(); }));
    EXPECT_EQ(layer->fxname(), "Continuous_upward");
}

TEST(VtiController, TwoProgramsDoNotLoopOneElement) {
    AreaSetup s = Vertical({25});
    s.proCount = 2;
    Harness h(s);
    h.OpenAndPlay();
    auto* layer = Vti(h).D3D_scrollbmplist();
    ASSERT_TRUE(h.RunUntil([&] { return layer->startplay(); }));
    EXPECT_FALSE(layer->loop());
}

TEST(VtiController, HeadToTailStartsNothing) {
    AreaSetup s = Vertical({25, 26});
    s.headtail = true;
    Harness h(s);
    h.OpenAndPlay();
    for (int frame = 0; frame < 30; ++frame)
        h.Frame();
    EXPECT_FALSE(Vti(h).D3D_scrollbmplist()->startplay());
    EXPECT_FALSE(Vti(h).FOneElementBusy());
}

}  // namespace
}  // namespace kav::controllers
