/*
 * Checks two side outputs of the renderer: the monitor window with the messages it sends to the
 * main window, and the capture of a composed frame into a file. Both finish through the Qt event
 * loop, so the tests run rounds first and then process events before they look at the result.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/settings/monitor_file.h"
#include "player/output/capture/capture_bmp.h"
#include "player/output/window/play_window.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

using testing::Args;
using testing::RunFrames;

class MonitorOutputTest : public ::testing::Test {
  protected:
    RendererEnvironment Env() {
        RendererEnvironment env;
        env.output = RendererOutput::Image;
        return env;
    }
    kav::testing::TempProgramFolder folder_;
    kav::win::MessageWindow main_;
    std::vector<std::pair<uint32_t, kav::win::WParam>> received_;
    // Records both messages, the expected one and the one that must not come. It has to run before
    // the renderer posts anything, as a message with no handler bound would not be recorded.
    void Listen() {
        for (uint32_t m : {kav::foundation::kMsgMonitorFreed, kav::foundation::kMsgMonitorClosed}) {
            main_.Bind(m, [this, m](kav::win::WParam w, kav::win::LParam) {
                received_.push_back({m, w});
                return 0;
            });
        }
    }
};

TEST_F(MonitorOutputTest, OpensOnceShowsTheFrameAndFreeingPostsOnlyTheFreedMessage) {
    Listen();
    RendererCreateArgs args = Args(2, 0, 0, 8, 4);
    // The renderer posts its monitor messages to this window, so the handle must be set before
    // construction.
    args.mainhandle = main_.handle();
    TPlayD3DRender r(args, Env());
    r.CreateMonitor();
    r.CreateMonitor();
    EXPECT_TRUE(r.MonitorOpen());
    RunFrames(r, 1);
    r.FreeMonitor();
    // A posted message is delivered only when events are processed; without this the list would
    // still be empty.
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.MonitorOpen());
    EXPECT_EQ(received_,
              (std::vector<std::pair<uint32_t, kav::win::WParam>>{{kav::foundation::kMsgMonitorFreed, 0}}));
}

TEST_F(MonitorOutputTest, CaptureSavesTheNextComposedFrameOnceWhenAsked) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    CanvasPainters painters;
    painters.preview = [](kav::d3d::Device& d) { d.Clear({}, kav::d3d::Argb(255, 0x30, 0x60, 0x90)); };
    r.SetCanvasPainters(painters);
    const auto file = kav::output::CaptureBmpPath(0);
    // A file left by an earlier run would make the first check fail and the later wait succeed too
    // early, so it is removed first.
    std::filesystem::remove(file);
    RunFrames(r, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing asked, nothing copied

    r.capturebmp();
    RunFrames(r, 1);
    // The file may appear some time after the round that composed the frame, so events are pumped
    // until it exists.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return std::filesystem::exists(file); }));
    QImage saved(QString::fromStdString(file.string()));
    EXPECT_EQ(saved.size(), QSize(8, 4));
    // The last pixel of the 8 by 4 picture, with three different channel values, so swapped
    // channels would show.
    EXPECT_EQ(saved.pixel(7, 3), qRgb(0x30, 0x60, 0x90));

    std::filesystem::remove(file);
    RunFrames(r, 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(file));  // one request, one file
}

}  // namespace
}  // namespace kav::render
