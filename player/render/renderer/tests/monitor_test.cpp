#include <gtest/gtest.h>
#include <QCoreApplication>

#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/settings/monitor_file.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/monitor_screen.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/play_window.h"
#include "player/render/renderer/render_output.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

using testing::Args;
using testing::RunFrames;

TEST(MonitorRectTest, FirstOpeningIsCentredOnTheMainWindow) {
    const QRect main(100, 50, 800, 600);  // centre (500, 350)
    EXPECT_EQ(FirstMonitorRect(main, 200, 100, QMargins()), (kav::foundation::WinRect{400, 300, 600, 400}));
    EXPECT_EQ(FirstMonitorRect(main, 200, 100, QMargins(4, 20, 4, 4)),
              (kav::foundation::WinRect{396, 280, 604, 404}));
}

TEST(MonitorRectTest, RectangleRoundTripsThroughTheSettingsFile) {
    kav::testing::TempProgramFolder folder;
    kav::win::MessageWindow mainWindow;
    const auto file = kav::foundation::MonitorFilePath();
    {
        TMonitorScreen first(3, "LED4", 200, 100, mainWindow.handle(), QRect(100, 50, 800, 600));
        EXPECT_TRUE(first.g_firstcreate());
        first.set_editmode(true);
    }
    kav::foundation::WinRect saved;
    EXPECT_FALSE(kav::foundation::LoadMonitorWindowRect(file, 3, saved));
    EXPECT_EQ(saved, (kav::foundation::WinRect{400, 300, 600, 400}));

    kav::foundation::SaveMonitorWindowRect(file, 3, 10, 20, 330, 260);
    TMonitorScreen second(3, "LED4", 200, 100, mainWindow.handle(), QRect(100, 50, 800, 600));
    EXPECT_FALSE(second.g_firstcreate());
    EXPECT_EQ(second.Window()->geometry(), QRect(10, 20, 320, 240));
    second.set_editmode(true);
}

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
    args.mainhandle = main_.handle();
    TPlayD3DRender r(args, Env());
    r.CreateMonitor();
    r.CreateMonitor();
    EXPECT_TRUE(r.MonitorOpen());
    RunFrames(r, 1);
    r.FreeMonitor();
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.MonitorOpen());
    EXPECT_EQ(received_,
              (std::vector<std::pair<uint32_t, kav::win::WParam>>{{kav::foundation::kMsgMonitorFreed, 0}}));
}

TEST_F(MonitorOutputTest, OperatorClosingTheWindowPostsTheClosedMessageWithTheScreenIndex) {
    Listen();
    TMonitorScreen monitor(5, "LED6", 8, 4, main_.handle(), QRect(0, 0, 100, 100));
    monitor.Window()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(received_,
              (std::vector<std::pair<uint32_t, kav::win::WParam>>{{kav::foundation::kMsgMonitorClosed, 5}}));
}

TEST_F(MonitorOutputTest, CaptureWritesTheReadBackFrameAndNothingWithoutOne) {
    bool gigabit = false;
    bool blanked = true;
    RendererEnvironment env = Env();
    env.gigabitActive = [&] { return gigabit; };
    env.blanked = [&] { return blanked; };
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), env);
    std::filesystem::remove(CaptureBmpPath(0));
    RunFrames(r, 1);  // a blank pass without gigabit output releases the capture surface
    r.capturebmp();
    EXPECT_FALSE(std::filesystem::exists(CaptureBmpPath(0)));
    gigabit = true;
    RunFrames(r, 1);  // made again and filled
    r.capturebmp();
    ASSERT_TRUE(std::filesystem::exists(CaptureBmpPath(0)));
    QImage saved(QString::fromStdString(CaptureBmpPath(0).string()));
    EXPECT_EQ(saved.size(), QSize(8, 4));
}

}  // namespace
}  // namespace kav::render
