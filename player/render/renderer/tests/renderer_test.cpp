/*
 * Drives TPlayD3DRender with image output and checks creation, frame counts, messages, locking,
 * resizing and teardown. Drawing happens on each renderer's own play-window thread: a test signals
 * it through RunFrames or setrenderevent and then reads counters or the last image. An empty
 * RunOnPlayThread call serves as a barrier, so that a count read after it is settled. In the
 * fixture tests the renderers share screens_, which outlives them because they are locals of the
 * test body or owned by one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "player/model/core/play_page.h"
#include "player/output/window/play_window.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

using testing::Args;
using testing::CapturedLog;
using testing::RunFrames;

class RendererTest : public ::testing::Test {
  protected:
    // Each call gives a fresh environment, but all of them point to the same screens_, which lets
    // two renderers fill entries 0 and 1 of one table.
    RendererEnvironment Env() {
        RendererEnvironment env;
        env.screens = &screens_;
        env.output = RendererOutput::Image;
        env.logger = log_.logger;
        return env;
    }
    kav::testing::TempProgramFolder folder_;
    // Two entries, because the tests use tags 0 and 1 and a renderer writes its handles to the
    // entry of its tag.
    std::vector<kav::foundation::screenlist> screens_ = std::vector<kav::foundation::screenlist>(2);
    CapturedLog log_;
};

TEST_F(RendererTest, TwoRenderersDrawExactlyOneFramePerSignal) {
    TPlayD3DRender a(Args(0, 0, 0, 16, 8), Env());
    TPlayD3DRender b(Args(1, 16, 0, 8, 8), Env());
    // Created means: device made, start-up handled (the bad-pixel border made), screen table filled.
    EXPECT_NE(a.BadPixelBorder(), nullptr);
    EXPECT_NE(b.BadPixelBorder(), nullptr);
    EXPECT_TRUE(a.bcreate());
    EXPECT_TRUE(a.g_created3d_state());
    EXPECT_EQ(screens_[0].iclasshandle, a.Fclasshandle());
    EXPECT_EQ(screens_[1].iclasshandle, b.Fclasshandle());
    EXPECT_NE(a.Fclasshandle(), b.Fclasshandle());
    ASSERT_NE(a.Fd3dWindow(), nullptr);
    EXPECT_EQ(screens_[0].ihandle, static_cast<int32_t>(a.Fd3dWindow()->winId()));

    // No signal, no frame.
    a.RunOnPlayThread([] {});
    b.RunOnPlayThread([] {});
    // The empty calls have run on both play threads by now, so a frame drawn by creation alone
    // would show here.
    EXPECT_EQ(a.FrameCount(), 0);
    EXPECT_EQ(a.ImageOutput()->PresentCount(), 0);

    // Batches of different sizes show that completed RunFrames signals neither merge nor spill
    // over: b's count stays put while a draws, although both renderers are alive.
    for (const int n : {1, 3, 7}) {
        const int beforeA = a.FrameCount();
        const int beforeB = b.FrameCount();
        RunFrames(a, n);
        EXPECT_EQ(a.FrameCount() - beforeA, n);
        EXPECT_EQ(b.FrameCount(), beforeB);
        RunFrames(b, n);
        EXPECT_EQ(b.FrameCount() - beforeB, n);
    }
    // 1 + 3 + 7 = 11 presents, one for each frame of a; b presents to an image output of its own.
    EXPECT_EQ(a.ImageOutput()->PresentCount(), 11);
    EXPECT_EQ(a.ImageOutput()->LastFrame().size(), QSize(16, 8));
    EXPECT_EQ(b.ImageOutput()->LastFrame().size(), QSize(8, 8));
}

TEST_F(RendererTest, SecondStartUpMessageChangesNothing) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 8), Env());
    const auto* border = r.BadPixelBorder();
    ASSERT_NE(border, nullptr);
    kav::win::SendMessage(r.FWinHandle(), kMsgRenderCreated);
    EXPECT_EQ(r.BadPixelBorder(), border);
}

TEST_F(RendererTest, IgnoredMessagesAnswerZero) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 8), Env());
    for (uint32_t m : kIgnoredRendererMessages)
        EXPECT_EQ(kav::win::SendMessage(r.FWinHandle(), m), 0);
    // A drawn frame shows that none of the ignored messages ended or blocked the loop.
    RunFrames(r, 1);
    EXPECT_EQ(r.FrameCount(), 1);
}

TEST_F(RendererTest, TeardownJoinsThePlayWindowThreadAndReleasesTheDevice) {
    // Declared outside the block so that it outlives the renderer; the count of 1 at the end is
    // this reference alone.
    std::shared_ptr<kav::d3d::Device> device;
    {
        TPlayD3DRender r(Args(0, 0, 0, 8, 8), Env());
        device = r.getd3ddevice();
        RunFrames(r, 2);
        EXPECT_GT(device.use_count(), 1);
    }
    // The thread released its references before the destructor returned.
    EXPECT_EQ(device.use_count(), 1);
}

TEST_F(RendererTest, OperationHoldsTheFrameUntilItEnds) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 8), Env());
    r.set_foperation(true);
    // Two signals during an operation leave one frame pending, not two, which is why the final
    // count is 1.
    r.setrenderevent();
    r.setrenderevent();
    r.RunOnPlayThread([] {});
    EXPECT_EQ(r.FrameCount(), 0);
    // Messages are still served meanwhile.
    bool ran = false;
    // `ran` can be read straight afterwards because RunOnPlayThread returns after the callable has
    // run.
    r.RunOnPlayThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    r.set_foperation(false);
    // No new signal is sent here: the pending one is enough, and the empty call gives the thread
    // its turn before the count is read.
    r.RunOnPlayThread([] {});
    EXPECT_EQ(r.FrameCount(), 1);
}

TEST_F(RendererTest, PlayStateIsReachedOnlyUnderTheFrameLockWhichIsNotTakenTwice) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 8), Env());
    EXPECT_THROW(r.PlayState(), std::logic_error);
    {
        // The block bounds the life of the lock. RunFrames needs the play-window thread to take
        // the same lock, so it has to come after the closing brace.
        auto lock = r.LockFrame();
        r.PlayState().bstartplay = true;
        EXPECT_THROW((void)r.LockFrame(), std::logic_error);
        // Operations that take the lock themselves refuse instead of hanging the caller.
        EXPECT_THROW(r.makenullproquad(), std::logic_error);
    }
    // Let go, the lock serves the play-window thread again.
    RunFrames(r, 1);
    EXPECT_EQ(r.FrameCount(), 1);
}

TEST_F(RendererTest, QuitEndsTheLoopAndLaterSignalsRenderNothing) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 8), Env());
    RunFrames(r, 1);
    r.PostQuit();
    // RunFrames must return even though the loop has ended; the count stays at the one frame drawn
    // before the quit.
    RunFrames(r, 3);
    EXPECT_EQ(r.FrameCount(), 1);
}

TEST_F(RendererTest, FormListKeepsCountAndAnswersNullPastTheEnd) {
    TPlayFormList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetForm_d3d(0), nullptr);
    list.AddForm_d3d(std::make_unique<TPlayD3DRender>(Args(0, 0, 0, 8, 8), Env()));
    list.AddForm_d3d(std::make_unique<TPlayD3DRender>(Args(1, 8, 0, 8, 8), Env()));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetForm_d3d(1)->ftagid(), 1);
    EXPECT_EQ(list.GetForm_d3d(2), nullptr);
    EXPECT_EQ(list.GetForm_d3d(-1), nullptr);
    // Removal closes the gap: the renderer with tag 1 moves from index 1 to index 0. A tag is
    // therefore no position in the list, and an index kept across a delete names another form.
    list.DeleteForm_d3d(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetForm_d3d(0)->ftagid(), 1);
    EXPECT_EQ(list.GetForm_d3d(1), nullptr);
}

TEST_F(RendererTest, SizeChangeRebuildsTargetsAndPositionChangeKeepsThem) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    RunFrames(r, 1);
    const auto quad = r.g_final_normal_image();
    r.rsetrendersize(30, 40, 8, 4, false);
    EXPECT_EQ(r.FLeft(), 30);
    EXPECT_EQ(r.FTop(), 40);
    EXPECT_EQ(r.g_final_normal_image(), quad);
    // The new size replaces the final image, so one fetched before a size change no longer belongs
    // to the current targets.
    r.rsetrendersize(30, 40, 12, 6, true);
    EXPECT_NE(r.g_final_normal_image(), quad);
    // LastFrame gives a presented image, so a frame has to be drawn before the new size can be
    // seen there.
    RunFrames(r, 1);
    EXPECT_EQ(r.ImageOutput()->LastFrame().size(), QSize(12, 6));
    EXPECT_EQ(r.fshowrect(), QRect(30, 40, 12, 6));
}

TEST_F(RendererTest, SizeChangeResetsTheSplitEntryAndTheCanvasSelection) {
    RendererEnvironment env = Env();
    std::vector<QSize> splits;
    env.split.resized = [&](int32_t w, int32_t h) { splits.emplace_back(w, h); };
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), std::move(env));
    std::vector<QSize> canvas;
    CanvasPainters painters;
    painters.aftersize = [&](int32_t w, int32_t h) { canvas.emplace_back(w, h); };
    r.SetCanvasPainters(painters);
    kav::model::TPlayD3DBillList program("P", 0);
    // Every value differs from its reset state (null, -1 or 0), so the checks at the end cannot
    // pass on untouched defaults.
    r.Selection() = {&program, 1, 0, 0, 2};

    r.rsetrendersize(5, 6, 8, 4, false);
    EXPECT_TRUE(splits.empty()) << "a move keeps the split entry";
    EXPECT_TRUE(canvas.empty());
    EXPECT_EQ(r.Selection().fnowselectlevel, 2);

    r.rsetrendersize(5, 6, 20, 10, true);
    // Comparing with one-element vectors checks the reported size and also that each hook ran
    // once.
    EXPECT_EQ(splits, std::vector<QSize>{QSize(20, 10)});
    EXPECT_EQ(canvas, std::vector<QSize>{QSize(20, 10)});
    const EditSelection& s = r.Selection();
    EXPECT_EQ(s.fselPlay, nullptr);
    EXPECT_EQ(s.fCurProjectId, -1);
    EXPECT_EQ(s.fCurSelTarget, -1);
    EXPECT_EQ(s.fselareaid, -1);
    EXPECT_EQ(s.fnowselectlevel, 0);
}

}  // namespace
}  // namespace kav::render

namespace kav::render {
namespace {

TEST(RendererCreateTest, DeviceThatCannotBeMadeFailsCreation) {
    kav::testing::TempProgramFolder folder;
    RendererEnvironment env;
    env.output = RendererOutput::Image;
    // An empty pointer plays the part of a failed creation; the constructor turns it into an
    // exception, so the caller gets no half-made renderer.
    env.createDevice = [](const kav::d3d::PresentParameters&) { return std::shared_ptr<kav::d3d::Device>(); };
    EXPECT_THROW(TPlayD3DRender(testing::Args(0, 0, 0, 8, 8), env), std::runtime_error);
}

TEST(RendererStatisticsTest, FrameRateLineAppearsAfterASecondInYellow) {
    kav::testing::TempProgramFolder folder;
    // Time moves through Advance alone, which makes the measured second independent of how fast
    // the test runs.
    kav::win::ManualClock clock;
    RendererEnvironment env;
    env.output = RendererOutput::Image;
    env.clock = &clock;
    std::atomic<bool> statistics = true;
    env.statistics = &statistics;
    TPlayD3DRender r(testing::Args(0, 0, 0, 200, 60), env);
    // Counts pixels that are exactly opaque yellow, ARGB 0xFFFFFF00, in the last presented frame;
    // a blended shade does not count.
    auto yellowPixels = [&] {
        const QImage frame = r.ImageOutput()->LastFrame();
        int n = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x)
                n += frame.pixel(x, y) == 0xFFFFFF00u ? 1 : 0;
        }
        return n;
    };
    // 4 x 200 ms = 800 ms, still inside the first second, so frames have been drawn but there is
    // no rate text yet.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(std::chrono::milliseconds(200));
        testing::RunFrames(r, 1);
    }
    EXPECT_EQ(r.Stats().g_fps(), "");
    EXPECT_EQ(yellowPixels(), 0);
    clock.Advance(std::chrono::milliseconds(400));  // 1.2 s after the device was made
    testing::RunFrames(r, 1);
    EXPECT_NE(r.Stats().g_fps(), "");
    EXPECT_GT(yellowPixels(), 0);
    // Nothing of the line lies above row 25 or left of column 5.
    const QImage frame = r.ImageOutput()->LastFrame();
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_EQ(frame.pixel(x, y), 0xFF000000u) << x << "," << y;
    }
    // The renderer holds a pointer to this flag, so clearing it takes effect with the next frame
    // and needs no call on the renderer.
    statistics = false;
    testing::RunFrames(r, 1);
    EXPECT_EQ(yellowPixels(), 0);
}

}  // namespace
}  // namespace kav::render
