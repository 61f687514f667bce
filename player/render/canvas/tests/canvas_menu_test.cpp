/*
 * Tests the canvas popup menu from three sides: the rectangle a command computes for the selected
 * area, the messages a command sends to the main window, and the greyed and checked items for a
 * given state. The message tests build a host from lambdas over local variables, so a command
 * reads the selection and screen size through them and the bound handlers record what arrives. In
 * the three-area test the handler also stores each reported rectangle back, so the next command
 * starts from the result of the one before.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "player/render/canvas/canvas_menu.h"
#include "player/render/canvas/tests/canvas_sink.h"

namespace kav::render::canvas {
namespace {

using testing::MainWindowSink;
using testing::RectOf;

struct CommandCase {
    MenuCommand id;
    EdgeRect expected;
};

class MenuCommands : public ::testing::TestWithParam<CommandCase> {};

// Screen 1920 x 1080; area (1500, 100) 300 x 200.
TEST_P(MenuCommands, RectangleOfTheSelectedArea) {
    const auto c = GetParam();
    EXPECT_EQ(CommandRect(c.id, {1500, 100, 1800, 300}, 1920, 1080), c.expected);
}

// Centring halves the free space: (1920 - 300) / 2 = 810 and (1080 - 200) / 2 = 440. The
// fractional widths 960, 640 and 480 would pass the right edge from x = 1500, so the expected
// rectangles end at 1920 and start at 960, 1280 and 1440. The fractional heights 540, 360 and 270
// fit below y = 100, so there the top stays and the bottom becomes 640, 460 and 370.
INSTANTIATE_TEST_SUITE_P(
    Area, MenuCommands,
    ::testing::Values(CommandCase{MenuCommand::ScreenCenter, {810, 440, 1110, 640}},
                      CommandCase{MenuCommand::HorizontalCenter, {810, 100, 1110, 300}},
                      CommandCase{MenuCommand::VerticalCenter, {1500, 440, 1800, 640}},
                      CommandCase{MenuCommand::AlignLeft, {0, 100, 300, 300}},
                      CommandCase{MenuCommand::AlignRight, {1620, 100, 1920, 300}},
                      CommandCase{MenuCommand::AlignTop, {1500, 0, 1800, 200}},
                      CommandCase{MenuCommand::AlignBottom, {1500, 880, 1800, 1080}},
                      CommandCase{MenuCommand::FullScreen, {0, 0, 1920, 1080}},
                      CommandCase{MenuCommand::HorizontalFull, {0, 100, 1920, 300}},
                      CommandCase{MenuCommand::HorizontalHalf, {960, 100, 1920, 300}},
                      CommandCase{MenuCommand::HorizontalThird, {1280, 100, 1920, 300}},
                      CommandCase{MenuCommand::HorizontalQuarter, {1440, 100, 1920, 300}},
                      CommandCase{MenuCommand::VerticalFull, {1500, 0, 1800, 1080}},
                      CommandCase{MenuCommand::VerticalHalf, {1500, 100, 1800, 640}},
                      CommandCase{MenuCommand::VerticalThird, {1500, 100, 1800, 460}},
                      CommandCase{MenuCommand::VerticalQuarter, {1500, 100, 1800, 370}}));

// Three areas selected one after the other; each command reports 42770 for the selected one.
TEST(MenuCommandReports, AlignAndSizeForThreeAreas) {
    MainWindowSink sink;
    std::vector<EdgeRect> areas{{10, 10, 110, 60}, {500, 300, 700, 400}, {1800, 1000, 1900, 1070}};
    int32_t selected = 0;
    bool operation = false, frameShown = true;
    std::vector<bool> operationDuringSend;
    // Takes the place of the sink's own 42770 handler, hence the explicit push_back; with both
    // running, the count of six below would double.
    sink.window.Bind(kMsgAreaRect, [&](kav::win::WParam, kav::win::LParam l) {
        const auto& m = *reinterpret_cast<const TAreaRectMsg*>(l);
        sink.rects.push_back(m);
        // Samples the flags while the command is still sending: the operation flag must be on and
        // the frame handles hidden at that moment, which the end state alone could not show.
        operationDuringSend.push_back(operation && !frameShown);
        areas[static_cast<size_t>(m.AreaIndex)] = RectOf(m);
        return kav::win::LResult{0};
    });
    std::vector<int32_t> refreshed;
    CanvasMenuHost host;
    host.mainhandle = sink.window.handle();
    host.renderhandle = 9;
    host.selectlevel = [] { return 2; };
    host.selectedArea = [&] { return selected; };
    host.selectrect = [&] { return areas[static_cast<size_t>(selected)]; };
    host.screenWidth = [] { return 1920; };
    host.screenHeight = [] { return 1080; };
    host.setOperation = [&](bool on) { operation = on; };
    host.setFramebtnshow = [&](bool on) { frameShown = on; };
    host.updateselectrect = [&](int32_t index) { refreshed.push_back(index); };
    // The loop counts with the same variable that selectedArea and selectrect capture by
    // reference, so each pass changes the selection. Afterwards it is 3, outside the list, so no
    // further command may use this host as it stands.
    for (selected = 0; selected < 3; ++selected) {
        onpopupmenucommand(static_cast<int32_t>(MenuCommand::ScreenCenter), host);
        onpopupmenucommand(static_cast<int32_t>(MenuCommand::VerticalHalf), host);
    }
    // Area 0 is 100 x 50: centring gives (910, 515), then half the screen height, 540, is applied
    // to that result and puts the bottom at 1055. The other two follow the same way with heights
    // of 100 and 70 before the resize.
    EXPECT_EQ(areas[0], (EdgeRect{910, 515, 1010, 1055}));
    EXPECT_EQ(areas[1], (EdgeRect{860, 490, 1060, 1030}));
    EXPECT_EQ(areas[2], (EdgeRect{910, 505, 1010, 1045}));
    ASSERT_EQ(sink.rects.size(), 6u);
    // Centring moves the area without resizing it, so the flag is 0; the half-height command that
    // follows changes the size.
    EXPECT_EQ(sink.rects[0].SizeChanged, 0);
    EXPECT_EQ(sink.rects[1].SizeChanged, 1);
    EXPECT_EQ(sink.rects[5].AreaIndex, 2);
    EXPECT_EQ(sink.rects[5].PlayWnd, 9u);
    EXPECT_EQ(refreshed, (std::vector<int32_t>{0, 0, 1, 1, 2, 2}));
    for (bool b : operationDuringSend)
        EXPECT_TRUE(b);
    // Both flags must be back in their initial state after the last command.
    EXPECT_FALSE(operation);
    EXPECT_TRUE(frameShown);
}

TEST(MenuCommandReports, AreaCommandsDoNothingBelowAreaLevelLayerAndSplitPost) {
    MainWindowSink sink;
    std::vector<std::pair<uint32_t, kav::win::WParam>> posted;
    // The handler captures msg by value because one lambda serves two messages and the loop
    // variable is gone by the time they arrive.
    for (uint32_t msg : {kMsgAreaLayer, kMsgSplitSettings})
        sink.window.Bind(msg, [&posted, msg](kav::win::WParam w, kav::win::LParam) {
            posted.emplace_back(msg, w);
            return kav::win::LResult{0};
        });
    CanvasMenuHost host;
    host.mainhandle = sink.window.handle();
    host.screenIndex = 3;
    // Level 1 is below area level: FullScreen must report no rectangle, while the layer and split
    // commands still go out.
    host.selectlevel = [] { return 1; };
    host.selectrect = [] { return EdgeRect{0, 0, 10, 10}; };
    host.screenWidth = [] { return 100; };
    host.screenHeight = [] { return 100; };
    onpopupmenucommand(static_cast<int32_t>(MenuCommand::FullScreen), host);
    onpopupmenucommand(static_cast<int32_t>(MenuCommand::SendToBack), host);
    onpopupmenucommand(static_cast<int32_t>(MenuCommand::SplitterScreen), host);
    // Runs the event queue so that posted messages have reached their handlers before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink.rects.empty());
    // The layer message carries 1 for SendToBack, and the split message carries the host's
    // screenIndex, 3.
    EXPECT_EQ(posted, (std::vector<std::pair<uint32_t, kav::win::WParam>>{{kMsgAreaLayer, 1},
                                                                          {kMsgSplitSettings, 3}}));
}

TEST(MenuState, GreyedItemsByLevelModeAndScreenSize) {
    auto menu = createpopupmenu();
    ASSERT_EQ(menu.size(), 9u);
    EXPECT_EQ(menu[8].id, 1000);
    EXPECT_EQ(menu[2].children[0].id, 3001);
    EXPECT_TRUE(menu[2].children[1].caption.empty());
    MenuState program{0, 1, 1920, 1080, 1920, 1080, true};
    updatepopupmenu(menu, program);
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_FALSE(menu[1].enabled);
    EXPECT_FALSE(menu[2].enabled);
    EXPECT_TRUE(menu[4].enabled);
    EXPECT_FALSE(menu[6].enabled);  // the screen fits the desktop
    // Differs from the first state in level and screen width: at level 2 the area items come
    // alive, and a screen of 3840 on a desktop of 1920 enables item 6.
    MenuState wide{0, 2, 3840, 1080, 1920, 1080, true};
    updatepopupmenu(menu, wide);
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_TRUE(menu[6].enabled);
    EXPECT_TRUE(menu[6].checked);
    wide.largeScreenEdit = false;
    updatepopupmenu(menu, wide);
    EXPECT_FALSE(menu[6].checked);
    // Same as the wide state but for the leading 1: items 0 to 6 grey out although level and size
    // would allow them, and item 8 stays usable.
    MenuState playing{1, 2, 3840, 1080, 1920, 1080, true};
    updatepopupmenu(menu, playing);
    for (size_t i = 0; i <= 6; ++i)
        EXPECT_FALSE(menu[i].enabled) << i;
    EXPECT_TRUE(menu[8].enabled);
}

}  // namespace
}  // namespace kav::render::canvas
