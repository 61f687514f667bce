/*
 * Checks where a monitor window is placed and what it reports when closed. A first opening is
 * centred on the main window, a later one takes its rectangle from the settings file, and an
 * operator's close posts a message carrying the screen index. The tests that make windows work in
 * a temporary program folder.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/settings/monitor_file.h"
#include "player/output/monitor/monitor_screen.h"
#include "player/output/window/play_window.h"
#include "testing/temp_program_folder.h"

namespace kav::output {
namespace {

TEST(MonitorRectTest, FirstOpeningIsCentredOnTheMainWindow) {
    const QRect main(100, 50, 800, 600);  // centre (500, 350)
    // Half of 200 x 100 either side of the centre gives 400..600 and 300..400. The margins below
    // then grow that rectangle outwards: left 400 - 4 = 396, top 300 - 20 = 280, right 604, bottom
    // 404.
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
    // False comes with a filled rectangle here: it says that this is no longer the first creation,
    // as g_firstcreate() does below, not that loading failed.
    EXPECT_FALSE(kav::foundation::LoadMonitorWindowRect(file, 3, saved));
    EXPECT_EQ(saved, (kav::foundation::WinRect{400, 300, 600, 400}));

    // The file holds edges, not a size: 330 - 10 = 320 wide and 260 - 20 = 240 high. The second
    // window must take these over the 200 x 100 it is constructed with.
    kav::foundation::SaveMonitorWindowRect(file, 3, 10, 20, 330, 260);
    TMonitorScreen second(3, "LED4", 200, 100, mainWindow.handle(), QRect(100, 50, 800, 600));
    EXPECT_FALSE(second.g_firstcreate());
    EXPECT_EQ(second.Window()->geometry(), QRect(10, 20, 320, 240));
    second.set_editmode(true);
}

TEST(MonitorWindowTest, OperatorClosingTheWindowPostsTheClosedMessageWithTheScreenIndex) {
    kav::testing::TempProgramFolder folder;
    kav::win::MessageWindow main;
    std::vector<std::pair<uint32_t, kav::win::WParam>> received;
    main.Bind(kav::foundation::kMsgMonitorClosed, [&](kav::win::WParam w, kav::win::LParam) {
        received.push_back({kav::foundation::kMsgMonitorClosed, w});
        return 0;
    });
    TMonitorScreen monitor(5, "LED6", 8, 4, main.handle(), QRect(0, 0, 100, 100));
    // set_editmode(true) is not called before this, so the close counts as the operator's. The
    // events are then processed to let the message arrive, and the exact comparison also fails on
    // a second message.
    monitor.Window()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(received,
              (std::vector<std::pair<uint32_t, kav::win::WParam>>{{kav::foundation::kMsgMonitorClosed, 5}}));
}

}  // namespace
}  // namespace kav::output
