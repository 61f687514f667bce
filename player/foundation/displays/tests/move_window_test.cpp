/*
 * Tests window placement on a made-up two-display list and the device list taken from Qt. Both
 * need a running QGuiApplication, and each test fills the program-wide list itself before relying
 * on it.
 */
#include <gtest/gtest.h>

#include <QWindow>

#include "player/foundation/displays/display_list.h"

namespace kav::foundation {
namespace {

TEST(MoveWindowToMonitor, PlacesRelativeToTheDisplayOrigin) {
    DisplayDevice left{"HDMI-1", true, -1920, 0, 1920, 1080, 60, false};
    DisplayDevice main{"DP-1", true, 0, 0, 1920, 1080, 60, true};
    // The order given here sets the indices: `left` becomes display 1.
    ASSERT_EQ(EnumActiveDisplays({main, left}), 2);
    QWindow window;
    window.setFlags(Qt::FramelessWindowHint);  // play windows are borderless
    MoveWindowToMonitor(&window, 1, 100, 50, 640, 320);
    // The x is the display origin plus the offset, -1920 + 100 = -1820.
    EXPECT_EQ(window.geometry(), QRect(-1820, 50, 640, 320));
    EXPECT_TRUE(window.isVisible());
    MoveWindowToMonitor(&window, 5, 0, 0, 10, 10);  // no such display: unchanged
    EXPECT_EQ(window.geometry(), QRect(-1820, 50, 640, 320));
    MoveWindowToMonitor(nullptr, 0, 0, 0, 10, 10);
}

TEST(QtDisplayDevices, ReportsTheApplicationsScreens) {
    auto devices = QtDisplayDevices();
    ASSERT_FALSE(devices.empty());
    EXPECT_GT(devices[0].width, 0);
    EXPECT_GT(devices[0].refreshRate, 0);
    // The counts agree because Qt devices are marked attached and have a rate of at least 1, so
    // none is filtered out.
    EXPECT_EQ(EnumActiveDisplays(), static_cast<int>(devices.size()));
}

}  // namespace
}  // namespace kav::foundation
