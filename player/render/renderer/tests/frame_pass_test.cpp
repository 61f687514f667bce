/*
 * Runs whole frames through TPlayD3DRender into an image and compares pixels, controller calls and
 * the frames handed to the gigabit feed. The fixture owns the fake controllers, their shared call
 * log and the feed; Populate puts the fakes into the play state under the frame lock, and
 * RunFrames then steps the renderer. The play mode, the blanked flag and the play state decide
 * which pass a round takes. Later tests check when a play frame is composed anew and when the
 * previous one is shown again.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <QImage>

#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

using testing::Args;
using testing::FakeController;
using testing::RunFrames;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// Builds the wanted picture on opaque black; later fills cover earlier ones. QRect's right() and
// bottom() are the last pixel inside, hence the <= in the loops: QRect(4, 0, 2, 2) fills columns 4
// and 5.
QImage Expected(int w, int h, const std::vector<std::pair<QRect, uint32_t>>& fills) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    for (const auto& [rect, colour] : fills) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                image.setPixel(x, y, colour);
        }
    }
    return image;
}

class FramePassTest : public ::testing::Test {
  protected:
    // The renderer gets pointers to fixture members and a callback that reads blanked_, so a test
    // can change them between rounds. The fixture must outlive the renderer, which holds because
    // each test keeps its renderer as a local.
    RendererEnvironment Env() {
        RendererEnvironment env;
        env.output = RendererOutput::Image;
        env.mainWindow.blanked = [this] { return blanked_; };
        env.gigabit = &feed_;
        env.statistics = &statistics_;
        return env;
    }
    // Controllers A (kind "3", red), B (kind "2", green), C (kind "1", blue) and a missing one; the
    // last entry repeats A at its own place.
    void Populate(TPlayD3DRender& r) {
        auto device = r.getd3ddevice();
        auto lock = r.LockFrame();
        PlayFrameState& s = r.PlayState();
        fakes_ = {std::make_shared<FakeController>("3", kRed, device, log_),
                  std::make_shared<FakeController>("2", kGreen, device, log_),
                  std::make_shared<FakeController>("1", kBlue, device, log_)};
        // The first number of an element is an index into this list. The null at index 2 must keep
        // its place, or the entries for C, which use index 3, would point elsewhere.
        s.FCommPlayCtrlList = {fakes_[0], fakes_[1], nullptr, fakes_[2]};
        // The fakes log an entry's values in a slightly different order. The first row ends in 5,
        // false, true, 7 and is logged as 5,0,7,1: the third of these comes last, after the number
        // that follows it here.
        s.playelements = {
            {0, -1, 0, 0, 2, 2, 5, false, true, 7},    // A, own
            {1, -1, 4, 0, 2, 2, -1, false, false, 0},  // B
            {2, -1, 6, 2, 2, 2, -1, false, false, 0},  // nothing there
            {3, -1, 6, 0, 2, 2, 1, true, false, 0},    // C as a copy
            {3, -1, 4, 2, 2, 2, 1, false, false, 0},   // C, plain
            {0, 0, 2, 2, 2, 2, 3, true, false, 9},     // repeats A
        };
        s.bstartplay = true;
    }
    kav::testing::TempProgramFolder folder_;
    std::shared_ptr<std::vector<std::string>> log_ = std::make_shared<std::vector<std::string>>();
    // Works on the fakes made by Populate, so it has to be called after it; before that the list
    // is empty and nothing changes.
    void SetStill(bool still) {
        for (const auto& fake : fakes_)
            fake->still = still;
    }
    // Counts only DrawEntry lines, not the draw2DSence or PassStillFrame ones. A fully composed
    // round of the populated table gives 5: six entries less the one with the missing controller.
    int Drawn() const {
        return static_cast<int>(std::count_if(log_->begin(), log_->end(), [](const std::string& l) {
            return l.find(":DrawEntry") != std::string::npos;
        }));
    }
    std::vector<std::shared_ptr<FakeController>> fakes_;
    bool blanked_ = false;
    std::atomic<bool> statistics_ = false;
    testing::RecordingGigabitFeed feed_;
};

TEST_F(FramePassTest, PlayPassDrivesControllersInTableOrderWithTheirArguments) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    r.set_fplaymode(1);
    Populate(r);
    RunFrames(r, 1);
    // One DrawEntry per entry whatever the kind, the missing controller skipped; the repeat of A is
    // drawn with `own` false.
    const std::vector<std::string> expected{
        "3:DrawEntry 0,0,2,2,5,0,7,1",  "3:draw2DSence 1",  //
        "2:DrawEntry 4,0,2,2,-1,0,0,0", "2:draw2DSence 1",  //
        "1:DrawEntry 6,0,2,2,1,1,0,0",  "1:draw2DSence 1",  //
        "1:DrawEntry 4,2,2,2,1,0,0,0",  "1:draw2DSence 1",  //
        "3:DrawEntry 2,2,2,2,3,1,9,0",  "3:draw2DSence 0",
    };
    EXPECT_EQ(*log_, expected);
    const QImage want = Expected(8, 4,
                                 {{QRect(0, 0, 2, 2), kRed},
                                  {QRect(4, 0, 2, 2), kGreen},
                                  {QRect(6, 0, 2, 2), kBlue},
                                  {QRect(4, 2, 2, 2), kBlue},
                                  {QRect(2, 2, 2, 2), kRed}});
    EXPECT_EQ(r.ImageOutput()->LastFrame(), want);
}

TEST_F(FramePassTest, PlayFrameIsTurnedByTheRotation) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4, 180), Env());
    r.set_fplaymode(1);
    Populate(r);
    RunFrames(r, 1);
    const QImage upright = Expected(8, 4,
                                    {{QRect(0, 0, 2, 2), kRed},
                                     {QRect(4, 0, 2, 2), kGreen},
                                     {QRect(6, 0, 2, 2), kBlue},
                                     {QRect(4, 2, 2, 2), kBlue},
                                     {QRect(2, 2, 2, 2), kRed}});
    // Turned about the centre; the half-texel offset sits on the texture coordinates, so the turned
    // picture samples one texel further. The first row and column sample past the picture's edge
    // (clamped) and are left out.
    const QImage frame = r.ImageOutput()->LastFrame();
    // An exact half turn would read (7 - x, 3 - y); the one-texel shift makes it (8 - x, 4 - y).
    // Pixel (7, 3) thus shows upright (1, 1), which is red, while x = 0 would need column 8, past
    // the edge.
    for (int y = 1; y < 4; ++y) {
        for (int x = 1; x < 8; ++x) {
            EXPECT_EQ(frame.pixel(x, y), upright.pixel(8 - x, 4 - y)) << x << "," << y;
        }
    }
    // Outside play the plain quad is used.
    r.set_fplaymode(0);
    RunFrames(r, 1);
    EXPECT_EQ(r.ImageOutput()->LastFrame(), Expected(8, 4, {}));
}

TEST_F(FramePassTest, StoppedProgramShowsItsLastFrameAndChangeIsAcknowledged) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    r.set_fplaymode(1);
    Populate(r);
    RunFrames(r, 1);
    // The picture is copied before the stop, since the next round must give the very same pixels
    // without calling a controller.
    const QImage last = r.ImageOutput()->LastFrame();
    {
        auto lock = r.LockFrame();
        r.PlayState().bstartplay = false;
    }
    log_->clear();
    RunFrames(r, 1);
    EXPECT_TRUE(log_->empty());
    EXPECT_EQ(r.ImageOutput()->LastFrame(), last);
    {
        auto lock = r.LockFrame();
        r.PlayState().bstartplay = true;
        // A pending change wins over play: although bstartplay is true again, the round calls no
        // controller, gives a black frame and reports through bchangepro_ok.
        r.PlayState().bchangepro = 1;
    }
    RunFrames(r, 1);
    EXPECT_TRUE(r.bchangepro_ok());
    EXPECT_TRUE(log_->empty());
    EXPECT_EQ(r.ImageOutput()->LastFrame(), Expected(8, 4, {}));
}

TEST_F(FramePassTest, ModesOutsideTheTableRenderNothing) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    // These rounds must not present at all, not even a black frame. Mode 4 afterwards shows that
    // the same renderer still works once it gets a mode it handles.
    for (int mode : {2, 5, -1}) {
        r.set_fplaymode(mode);
        RunFrames(r, 1);
    }
    EXPECT_EQ(r.ImageOutput()->PresentCount(), 0);
    r.set_fplaymode(4);
    RunFrames(r, 1);
    EXPECT_EQ(r.ImageOutput()->PresentCount(), 1);
}

TEST_F(FramePassTest, BlankPassIsBlackAndStillFeedsTheGigabitOutput) {
    TPlayD3DRender r(Args(2, 0, 0, 8, 4), Env());
    r.set_fplaymode(1);
    Populate(r);
    feed_.active = true;
    // The program is populated and playing, so an empty call log can only come from the blanked
    // window.
    blanked_ = true;
    RunFrames(r, 2);
    EXPECT_TRUE(log_->empty());
    EXPECT_EQ(r.ImageOutput()->LastFrame(), Expected(8, 4, {}));
    ASSERT_EQ(feed_.frames.size(), 2u);
    // The number stored with a frame is the first argument given to Args, here 2.
    EXPECT_EQ(feed_.frames[1].first, 2);
    // Three bytes per pixel without padding: 8 * 4 * 3 = 96 zeros.
    EXPECT_EQ(feed_.frames[1].second, std::vector<uint8_t>(8 * 4 * 3, 0));
}

TEST_F(FramePassTest, FourByTwoFrameHandsOverItsExactRgbBytes) {
    TPlayD3DRender r(Args(1, 0, 0, 4, 2), Env());
    feed_.active = true;
    // The edit canvas paints each pixel its own colour.
    CanvasPainters painters;
    painters.preview = [](kav::d3d::Device& d) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Right and bottom of the rectangle are exclusive, so this covers exactly one
                // pixel.
                const kav::d3d::Rect px{x, y, x + 1, y + 1};
                const auto n = static_cast<uint32_t>(y * 4 + x);
                // Each channel has its own base, so a swapped channel or a misplaced pixel shows
                // in the bytes. Pixel (1, 1) has n = 5 and must arrive as 0x35, 0x25, 0x15.
                d.Clear(std::span(&px, 1), kav::d3d::Argb(255, 0x30 + n, 0x20 + n, 0x10 + n));
            }
        }
    };
    r.SetCanvasPainters(painters);
    RunFrames(r, 1);
    const std::vector<uint8_t> expected{0x30, 0x20, 0x10, 0x31, 0x21, 0x11, 0x32, 0x22,
                                        0x12, 0x33, 0x23, 0x13, 0x34, 0x24, 0x14, 0x35,
                                        0x25, 0x15, 0x36, 0x26, 0x16, 0x37, 0x27, 0x17};
    ASSERT_EQ(feed_.frames.size(), 1u);
    EXPECT_EQ(feed_.frames[0].first, 1);
    EXPECT_EQ(feed_.frames[0].second, expected);
    // A round that composes nothing has the last frame sent again.
    EXPECT_TRUE(feed_.repeats.empty());
    // Mode 2 is one of those that render nothing, which makes this a round without a new frame.
    r.set_fplaymode(2);
    RunFrames(r, 1);
    EXPECT_EQ(feed_.frames.size(), 1u);
    EXPECT_EQ(feed_.repeats, std::vector<int32_t>{1});
    // While the output takes no frames nothing is handed over.
    feed_.active = false;
    r.set_fplaymode(0);
    RunFrames(r, 1);
    EXPECT_EQ(feed_.frames.size(), 1u);
}

TEST_F(FramePassTest, UnchangedPlayFrameIsShownAgainWithoutComposing) {
    TPlayD3DRender r(Args(3, 0, 0, 8, 4), Env());
    r.set_fplaymode(1);
    Populate(r);
    feed_.active = true;
    SetStill(true);
    RunFrames(r, 1);
    const QImage first = r.ImageOutput()->LastFrame();
    // The fakes already say they are still, but there is no earlier play frame to show again, so
    // the first round draws all five entries.
    ASSERT_EQ(Drawn(), 5);
    log_->clear();
    RunFrames(r, 2);
    // Every entry counts each frame in place of drawing it; the frame is presented again as it was
    // and the gigabit output is told to repeat it.
    const std::vector<std::string> round{"3:PassStillFrame 0,0 1", "2:PassStillFrame 4,0 1",
                                         "1:PassStillFrame 6,0 1", "1:PassStillFrame 4,2 1",
                                         "3:PassStillFrame 2,2 0"};
    std::vector<std::string> expected = round;
    expected.insert(expected.end(), round.begin(), round.end());
    EXPECT_EQ(*log_, expected);
    // Of the three presents, one was composed and two were repeats; the feed likewise holds one
    // frame and two repeat calls.
    EXPECT_EQ(r.StillFrameCount(), 2);
    EXPECT_EQ(r.ImageOutput()->PresentCount(), 3);
    EXPECT_EQ(r.ImageOutput()->LastFrame(), first);
    EXPECT_EQ(feed_.frames.size(), 1u);
    EXPECT_EQ(feed_.repeats, (std::vector<int32_t>{3, 3}));
}

TEST_F(FramePassTest, PlayFrameIsComposedAgainWhenAnythingInItMayHaveChanged) {
    struct Case {
        const char* name;
        std::function<void(TPlayD3DRender&)> change;
    };
    // Each change is made after one composed and one repeated round, and must by itself force the
    // next round to draw again. The lambdas look up fakes_ when they run, so they reach the
    // controllers Populate has just made for that case.
    const std::vector<Case> cases{
        {"an area that moves", [this](TPlayD3DRender&) { fakes_[1]->still = false; }},
        {"the play state under the frame lock",
         [](TPlayD3DRender& r) {
             auto lock = r.LockFrame();
             r.PlayState().bspotplay = true;
         }},
        {"the statistics line", [this](TPlayD3DRender&) { statistics_ = true; }},
        {"a pass of another mode between", [](TPlayD3DRender& r) {
             r.set_fplaymode(4);
             RunFrames(r, 1);
             r.set_fplaymode(1);
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The statistics case leaves the flag on, and the fixture is shared by the whole loop, so
        // it is cleared before the next renderer is made.
        statistics_ = false;
        TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
        r.set_fplaymode(1);
        Populate(r);
        SetStill(true);
        RunFrames(r, 2);
        ASSERT_EQ(r.StillFrameCount(), 1);
        c.change(r);
        // Drops the lines of the rounds before, so that Drawn() counts the last round only.
        log_->clear();
        RunFrames(r, 1);
        // The count stays at the 1 from before the change: the last round was composed and not
        // repeated.
        EXPECT_EQ(r.StillFrameCount(), 1);
        EXPECT_EQ(Drawn(), 5);
    }
}

}  // namespace
}  // namespace kav::render
