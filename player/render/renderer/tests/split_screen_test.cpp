/*
 * Checks that split windows show cut-outs of the frame the play window shows, and that unusable
 * settings create none. Each test fills split_ first, builds the renderer, installs two coloured
 * fake controllers through Play, and then calls createspltscreen. The shared log_ tells how often
 * the program was drawn, while the images tell what reached each window.
 */
#include <gtest/gtest.h>

#include "player/output/split/split_screen.h"
#include "player/output/split/split_sink.h"
#include "player/output/window/play_window.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

using testing::Args;
using testing::FakeController;
using testing::RunFrames;

// The split screens the renderer's split output shows.
const std::vector<std::unique_ptr<kav::output::TSplitScreen>>& Splits(const TPlayD3DRender& r) {
    // The reference form of dynamic_cast throws std::bad_cast if the sink has another type, so a
    // wrong registration fails the test. The returned list belongs to the sink and must not
    // outlive the renderer.
    return dynamic_cast<const kav::output::SplitSink&>(*r.Outputs().Sink(kav::output::FrameOutputId::Split))
        .Splits();
}

class SplitScreenTest : public ::testing::Test {
  protected:
    RendererEnvironment Env() {
        RendererEnvironment env;
        env.output = RendererOutput::Image;
        env.screens = &screens_;
        env.split.read = [this] { return split_; };
        env.gigabit = &gigabit_;
        return env;
    }
    void Play(TPlayD3DRender& r) {
        auto device = r.getd3ddevice();
        // PlayState may be used only under the frame lock, so the lock is held until Play returns;
        // callers can then run frames at once.
        auto lock = r.LockFrame();
        r.PlayState().FCommPlayCtrlList = {std::make_shared<FakeController>("3", 0xFFFF0000, device, log_),
                                           std::make_shared<FakeController>("3", 0xFF00FF00, device, log_)};
        // The first number picks the controller, the last four are x, y, width and height: red
        // covers (0,0) to (1,1), green covers (6,2) to (7,3). Each half of the 8 x 4 screen thus
        // has its own colour.
        r.PlayState().playelements = {{0, -1, 0, 0, 2, 2}, {1, -1, 6, 2, 2, 2}};
        r.PlayState().bstartplay = true;
        r.set_fplaymode(1);
    }
    kav::testing::TempProgramFolder folder_;
    std::vector<kav::foundation::screenlist> screens_ = [] {
        std::vector<kav::foundation::screenlist> s(1);
        s[0].iwidth = 8;
        s[0].iheight = 4;
        return s;
    }();
    kav::foundation::TScreenSplitShow split_;
    testing::RecordingGigabitFeed gigabit_;
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
};

TEST_F(SplitScreenTest, EachSplitWindowShowsExactlyItsSourceRectangle) {
    split_.splitcount = 2;
    split_.splitactive = true;
    // Each pair is source, then target, as left, top, right, bottom. {4, 0, 8, 4} is the 4 x 4
    // right half, shown at (300, 100).
    split_.splitarea = {{{0, 0, 4, 4}, {100, 100, 104, 104}}, {{4, 0, 8, 4}, {300, 100, 304, 104}}};
    gigabit_.active = true;
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    Play(r);
    r.createspltscreen();
    ASSERT_EQ(Splits(r).size(), 2u);
    RunFrames(r, 1);
    // The program is drawn once for the splits and once for the play window; the gigabit output takes
    // the frame once.
    EXPECT_EQ(std::count(log_->begin(), log_->end(), "3:draw2DSence 1"), 4);
    ASSERT_EQ(gigabit_.frames.size(), 1u);
    EXPECT_TRUE(gigabit_.repeats.empty());
    // QImage equality also compares the format, so the frame is converted before its parts are
    // compared with the split images.
    const QImage whole = r.ImageOutput()->LastFrame().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(whole.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(whole.pixel(7, 3), 0xFF00FF00u);
    EXPECT_EQ(Splits(r)[0]->LastFrame(), whole.copy(0, 0, 4, 4));
    EXPECT_EQ(Splits(r)[1]->LastFrame(), whole.copy(4, 0, 4, 4));
    EXPECT_EQ(Splits(r)[1]->Window()->geometry(), QRect(300, 100, 4, 4));
    // Hiding the screen while playing hides the split windows.
    r.ScreenVisible(true);
    EXPECT_FALSE(Splits(r)[0]->Window()->isVisible());
    r.ScreenVisible(false);
    EXPECT_TRUE(Splits(r)[0]->Window()->isVisible());
    r.freespltscreen();
    EXPECT_TRUE(Splits(r).empty());
}

TEST_F(SplitScreenTest, InactiveOrEmptySettingsGiveNoSplitWindows) {
    // Either condition alone is enough to suppress the windows: a count without the active flag,
    // or the flag with a count of 0.
    for (const auto& [count, active] : {std::pair{2, false}, std::pair{0, true}}) {
        split_.splitcount = count;
        split_.splitactive = active;
        split_.splitarea = {{{0, 0, 4, 4}, {0, 0, 4, 4}}, {{4, 0, 8, 4}, {4, 0, 4, 4}}};
        TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
        Play(r);
        r.createspltscreen();
        EXPECT_TRUE(Splits(r).empty());
        // log_ is shared by both rounds of the loop, so earlier draws must be dropped.
        log_->clear();
        RunFrames(r, 1);
        // Two controllers times one pass gives 2; a separate pass for splits would make it 4.
        EXPECT_EQ(std::count(log_->begin(), log_->end(), "3:draw2DSence 1"), 2);
        EXPECT_EQ(r.ImageOutput()->PresentCount(), 1);
    }
}

}  // namespace
}  // namespace kav::render
