// The main window's corner placement keeps the whole frame inside the work area.
#include "player/mainwindow/main/window_placement.h"

#include <gtest/gtest.h>

namespace kav::mainwindow {
namespace {

struct PlacementCase {
    const char* name;
    QRect work;
    QSize client;
    QMargins frame;
    QPoint expected;
};

TEST(WindowPlacementTest, TheFrameSitsInTheBottomRightCornerOfTheWorkArea) {
    const PlacementCase cases[] = {
        // A 1066x447 client under a 20 px title bar and 1 px borders on a 1920x1080 screen: the frame's
        // lower edge is the screen's.
        {"framed", {0, 0, 1920, 1080}, {1066, 447}, {1, 20, 1, 1}, {1920 - 1068, 1080 - 468}},
        {"not framed yet", {0, 0, 1920, 1080}, {1066, 447}, {}, {854, 633}},
        // A panel on top of the display: the work area starts lower.
        {"work area with an offset", {0, 30, 1920, 1050}, {400, 40}, {2, 22, 2, 2}, {1516, 1016}},
        {"second display", {1920, 0, 1280, 1024}, {400, 40}, {}, {2800, 984}},
        // Wider and taller than the work area: the top-left corner stays on the screen.
        {"larger than the work area", {0, 0, 800, 600}, {1000, 700}, {1, 20, 1, 1}, {0, 0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = WorkAreaCorner(c.work, c.client, c.frame);
        EXPECT_EQ(at, c.expected);
        if (c.client.width() <= c.work.width()) {
            const QRect outer(at, QSize(c.client.width() + c.frame.left() + c.frame.right(),
                                        c.client.height() + c.frame.top() + c.frame.bottom()));
            EXPECT_TRUE(c.work.contains(outer)) << "the frame stays on the screen";
        }
    }
}

}  // namespace
}  // namespace kav::mainwindow
