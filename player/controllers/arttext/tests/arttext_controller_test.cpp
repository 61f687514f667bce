// The art-text controller driven the way the renderer drives it: created through the factory, opened
// on an "arttext" area, played and drawn frame by frame into a software device until the text has
// run through once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/arttext/mctrl_scroll_arttext.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/testing/area_rig.h"
#include "player/model/arttext/art_text_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers {
namespace {

constexpr int kScreen = 96;
constexpr int kLeft = 4, kTop = 6;
constexpr int kW = 64, kH = 32;
constexpr QRgb kBackdrop = 0xFF808080u;

struct Setup {
    bool element = true;
    std::string text = "Art";
    int32_t direction = 0;
    int32_t rotation = 0;
    bool gradient = false;
    int32_t effect = 0;  // the colourful effect (0: the still pattern)
    int32_t proCount = 1;
};

// Opens the controller on one area of a software screen. ProgramHome is the first base, so it is
// set up before the rig and outlives it. env_ is filled before CreateController, because the
// controller takes its environment in its constructor; the element is read only at Open.
class Harness : testing::ProgramHome, public testing::AreaRig {
  public:
    explicit Harness(const Setup& s) {
        kav::model::RegisterArtTextKind(factory_);
        page_.FPlayMode = 2;
        page_.FPlayMainTimes = 1;
        page_.FPlayZoneUsid = "area-0";
        AddArea("arttext", 0, kLeft, kTop, kW, kH);
        area().SetECuniqulid("area-0");
        area().SetPName("Art area");
        area().SetRotate(s.rotation);
        if (s.element) {
            auto* e = static_cast<kav::model::TMArtText*>(area().AddItem("e0", "arttext", "pid", "elem0"));
            e->FTextString = s.text;
            e->FText_Fontname = "DejaVu Sans";
            e->FText_Fontsize = 20;
            e->FText_FontColor = 0x00FFFF;  // yellow
            e->FPosition = 1;
            e->FGradient = s.gradient;
            e->FGradientEffection = s.effect;
            e->FGradientbrushmode = 0;
            e->SetDirection(s.direction);
            e->SetSpeed(0);  // 2 pixels per frame
            e->SetInterval(0);
        }
        env_.processMessages = [] { QCoreApplication::processEvents(); };
        env_.areaNullTime = 1;
        CreateController(kScreen, "arttext", RegisterArtTextController, s.proCount);
    }

    TMCtrlScrollArttext& art() { return static_cast<TMCtrlScrollArttext&>(*controller_); }

    // Draws the screen but returns only the area, so pixel coordinates in the tests count from the
    // area's corner.
    QImage Frame() { return DrawEntryFrame(kLeft, kTop, kW, kH, kBackdrop).copy(kLeft, kTop, kW, kH); }

    // Draws a frame on each round of waiting. The text moves only when a frame is drawn, so
    // waiting alone would never bring playover.
    template <typename Pred>
    bool RunUntil(Pred done) {
        return PumpUntil(done, [this] { Frame(); });
    }
};

TEST(ArtTextController, TextScrollsThroughOnceThenTheAreaReportsInEveryDirection) {
    for (int32_t direction = 0; direction < 4; ++direction) {
        SCOPED_TRACE(direction);
        Harness h({.direction = direction, .rotation = 0});
        h.OpenAndPlay();
        ASSERT_TRUE(h.art().FHasPic());
        EXPECT_EQ(h.art().Extfilestyle(), 12);
        // Directions 0 to 3 are left, right, upward and downward, while the stunts number upward
        // before right; hence 22 stands before 21.
        constexpr int32_t kStunts[4] = {20, 22, 21, 23};
        EXPECT_EQ(h.art().fcurplaystunt(), kStunts[direction]);
        // The strips are loaded on the worker's thread, so the layer's speed and page count are
        // read only after loadfinish.
        ASSERT_TRUE(h.RunUntil([&] { return h.art().fscrollshowthread()->loadfinish(); }));
        auto* layer = h.art().D3D_scrollbmpArttext();
        EXPECT_EQ(layer->runspeed(), 8.0f);
        EXPECT_EQ(layer->pagecount(), 1);
        // Distinct pictures while the text runs in (from its start edge, 2 pixels a frame).
        const QImage a = h.Frame();
        for (int k = 0; k < 20; ++k)
            h.Frame();
        // b is drawn 21 frames after a. At 2 pixels a frame the text has moved 42 pixels in
        // between, so the pictures must differ.
        const QImage b = h.Frame();
        EXPECT_NE(a, b);
        EXPECT_FALSE(h.controller_->playover());
        ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
        // The layer loops on after the report.
        EXPECT_TRUE(layer->startplay());
    }
}

TEST(ArtTextController, ColourfulTextGetsItsColourPatternAndMask) {
    Harness h({.text = "Colour", .rotation = 2, .gradient = true});
    h.OpenAndPlay();
    EXPECT_TRUE(h.art().fcurplaybkGradient());
    EXPECT_EQ(h.art().fcurplaystunt(), 21);  // left on a 90-degree area runs upward
    ASSERT_TRUE(h.RunUntil([&] { return h.art().fscrollshowthread()->loadfinish(); }));
    EXPECT_NE(h.art().bkcolorful_texture(), nullptr);
    EXPECT_NE(h.art().D3D_scrollbmpArttext()->maskpage(0), nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
}

TEST(ArtTextController, AnimatedColoursComeFromTheColourfulWorker) {
    Harness h({.text = "Colour", .gradient = true, .effect = 2});  // "Colorful Color change"
    h.OpenAndPlay();
    const threadcolorfulbk* worker = h.art().fcolorfulthread();
    ASSERT_NE(worker, nullptr);
    // The texture is painted on the worker's thread. Without this wait the pixels below could be
    // read before the first colour is in.
    ASSERT_TRUE(h.RunUntil([&] { return worker->framesDrawn() > 0; }));
    EXPECT_EQ(worker->fradominEffection(), 2);
    const auto texture = h.art().bkcolorful_texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), kW);
    EXPECT_EQ(texture->height(), kH);
    {
        // One rainbow colour over the whole inner area.
        auto locked = texture->Lock();
        // The mask drops the alpha byte, so only the colour is compared. The first and the last
        // pixel stand for the whole area.
        const uint32_t colour = locked.Row(0)[0] & 0xFFFFFFu;
        EXPECT_NE(colour, 0u);
        EXPECT_EQ(locked.Row(kH - 1)[kW - 1] & 0xFFFFFFu, colour);
    }
    h.controller_->pause();
    EXPECT_TRUE(worker->pause());
    h.controller_->ondevicelost();
    // The local variable still holds a reference to the texture, so null here shows that the
    // controller has let go of its own.
    EXPECT_EQ(h.art().bkcolorful_texture(), nullptr);
    h.controller_->ondevicereset();
    EXPECT_NE(h.art().bkcolorful_texture(), nullptr);
    EXPECT_TRUE(worker->pause());  // still paused after the reset
    h.controller_->play();
    EXPECT_FALSE(worker->pause());
}

TEST(ArtTextController, TheStillPatternStartsNoColourfulWorker) {
    Harness h({.text = "Colour", .gradient = true});
    h.OpenAndPlay();
    EXPECT_EQ(h.art().fcolorfulthread(), nullptr);
}

TEST(ArtTextController, PauseHoldsTheTextAndDeviceLossKeepsItsPlace) {
    Harness h({.text = "Pause here"});
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.art().fscrollshowthread()->loadfinish(); }));
    for (int k = 0; k < 5; ++k)
        h.Frame();
    auto* layer = h.art().D3D_scrollbmpArttext();
    const double at = layer->progress();
    h.controller_->pause();
    // Frames go on being drawn during a pause, and each must repeat this picture exactly.
    const QImage held = h.Frame();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(h.Frame(), held);
    h.controller_->ondevicelost();
    h.controller_->ondevicereset();
    // Loss and reset must leave the position exactly as it was, and the single frame after play
    // then adds one step of 2 pixels.
    EXPECT_EQ(layer->progress(), at);
    h.controller_->play();
    h.Frame();
    EXPECT_EQ(layer->progress(), at + 2.0);
    EXPECT_TRUE(h.controller_->Playing());
}

TEST(ArtTextController, UndrawableTextLogsOnceAndTheAreaMovesOn) {
    // An empty text makes the rasteriser throw. The worker then sets ffailed, and the area must
    // still report its end. The ten frames drawn afterwards check that the failure is not logged
    // again.
    Harness h({.text = ""});
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
    EXPECT_TRUE(h.art().fscrollshowthread()->ffailed);
    for (int k = 0; k < 10; ++k)
        h.Frame();
    EXPECT_EQ(h.LogCount(), 1u);
}

TEST(ArtTextController, EmptyAreaShowsItsNameAndReportsOnlyWithSeveralPrograms) {
    Harness h({.element = false, .proCount = 2});
    h.OpenAndPlay();
    ASSERT_TRUE(h.art().FHasNull());
    // Opaque black in the last row but one shows the placeholder's own ground instead of the grey
    // backdrop.
    EXPECT_EQ(h.Frame().pixel(kW / 2, kH - 2), 0xFF000000u);
    ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
    EXPECT_GE(h.art().fnullshowthread()->ticks(), 5);
    Harness one({.element = false, .proCount = 1});
    one.OpenAndPlay();
    // Waiting for 12 ticks, more than twice the 5 asked for above, gives a wrong report time to
    // appear before the check.
    ASSERT_TRUE(one.RunUntil([&] { return one.art().fnullshowthread()->ticks() >= 12; }));
    EXPECT_FALSE(one.controller_->playover());
}

}  // namespace
}  // namespace kav::controllers
