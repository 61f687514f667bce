/*
 * Runs the real main window inside a harness and checks what an operator would see: captions,
 * enabled items, window places, prompts and play state. A test first puts its settings, display
 * count or services into the harness, then calls Create(), because the window is built from them.
 * Tests that need a window ready for work follow with FormShow(), which disables it, and
 * Timer_showTimer(), which enables it again. They then trigger menu items and buttons by object
 * name and compare the widgets with the state behind them in playControl(), playWindows(),
 * project() and the screen trees. Answers to prompts are queued before the action that asks.
 */
#include "player/mainwindow/main/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/win/messages.h"
#include "platform/win/qt_window_layer.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/app_context.h"
#include "player/model/core/play_page.h"
#include "player/render/canvas/edit_canvas.h"
#include "player/render/hostform/frmformscobar.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

using testing::MainWindowHarness;
using testing::PlayStarted;

// One row of the screen count test: how many screens are configured and whether the Play All
// button is then shown. One screen gives false, two give true.
struct ScreenCountCase {
    int32_t screens;
    bool playAllShown;
};

class ScreenCountTest : public ::testing::TestWithParam<ScreenCountCase> {};

TEST_P(ScreenCountTest, OneTabAndRendererPerScreenAndPlayAllOnlyForSeveral) {
    MainWindowHarness h(GetParam().screens);
    TMain& w = h.Create();
    EXPECT_EQ(w.playWindows().Count(), GetParam().screens);
    EXPECT_EQ(testing::ScreenTabs(w)->count(), GetParam().screens);
    for (int32_t i = 0; i < GetParam().screens; ++i)
        EXPECT_EQ(testing::ScreenTabs(w)->tabText(i).toStdString(),
                  h.settings->screens[static_cast<size_t>(i)].iname);
    w.FormShow();
    // FormShow() is called without show(), so the window itself is not on screen and isVisible()
    // would be false for the button in both cases. isHidden() reports the button's own state.
    EXPECT_EQ(!testing::Button(w, "TBtn_PLAYALL")->isHidden(), GetParam().playAllShown);
    EXPECT_EQ(testing::FrameStack(w)->count(), 17);
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenCountTest,
                         ::testing::Values(ScreenCountCase{1, false}, ScreenCountCase{2, true}));

TEST(MainWindowTest, MousePositionStartsPlazorWithTheLanguageExceptWhilePlaying) {
    MainWindowHarness h(1);
    // This id is the argument the started program should receive, which is why the noted text must
    // be "3" and a line end.
    h.settings->LanguageId = 3;
    const auto noted = h.folder / "plazor-args";
    const auto plazor = h.folder / "package" / "plazor";
    TMain& w = h.Create();
    // The script appends its arguments with >>, so a second start would add a second line.
    // Comparing the whole file at the end therefore checks the number of starts as well as the
    // argument.
    kav::testing::WriteFileText(plazor, "#!/bin/sh\necho \"$@\" >> '" + noted.string() + "'\n");
    // The written file needs the execute right to be started as a program; perm_options::add keeps
    // the rights it already has.
    std::filesystem::permissions(plazor, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);

    w.playControl().PlayScreen(0);
    ASSERT_TRUE(w.playControl().state().playing);
    // Triggered while screen 0 plays, this must start nothing. The same item is triggered again
    // after the stop and must then work.
    testing::MenuItem(w, "m1")->trigger();
    w.playControl().StopScreen(0);
    testing::MenuItem(w, "m1")->trigger();
    kav::testing::WaitUntil([&] { return !kav::testing::ReadFileText(noted).empty(); });
    // A start while playing would have run first; give it time to show before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(kav::testing::ReadFileText(noted), "3\n");  // once, after the play stopped
}

TEST(MainWindowTest, CreationLogsTheWindowAndShowDisablesItUntilTheStartUpTimer) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    ASSERT_FALSE(h.LogLines().empty());
    EXPECT_EQ(h.LogLines().back(), "Mainform create. ID:" + std::to_string(w.Handle()));
    w.FormShow();
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(testing::Timer(w, "Timer_show")->isActive());
    // Calling the handler directly replaces the wait for Timer_show. It enables the window and
    // stops the timer, so the start-up step does not repeat.
    w.Timer_showTimer();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(testing::Timer(w, "Timer_show")->isActive());
}

TEST(MainWindowTest, ModelReadsTheEntrysWorkFoldersAndTheWeatherSource) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    EXPECT_EQ(kav::model::CurrentAppContext().TempFolderPath(), h.folder / "temp");
    EXPECT_EQ(kav::model::CurrentAppContext().CacheFolderPath(), h.folder / "caches");
    w.FormShow();
    EXPECT_NE(kav::model::CurrentAppContext().WeatherSource(), nullptr);
    // Destroys the window while the harness lives on. The reference w is dangling from here, so
    // the last check goes through the model's context.
    h.window.reset();
    // Without the main window the model falls back to the program folder.
    EXPECT_EQ(kav::model::CurrentAppContext().WeatherSource(), nullptr);
}

TEST(MainWindowTest, RemoteCommandsFollowTheClientSetting) {
    // Each value gets a fresh harness because the setting has to be in place before Create(). N13
    // follows it, disabled for 0 and enabled for 1, while N14 stays disabled for both.
    for (int client : {0, 1}) {
        MainWindowHarness h(1);
        h.settings->Client = client;
        TMain& w = h.Create();
        EXPECT_EQ(testing::MenuItem(w, "N13")->isEnabled(), client == 1);
        EXPECT_FALSE(testing::MenuItem(w, "N14")->isEnabled());
    }
}

TEST(MainWindowTest, CloseWithAnUnchangedSavedProjectAsksNothingAndEndsWithTheLastLogLine) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    const std::filesystem::path saved = h.folder / "saved.qy";
    // Writing the project and then making that file the current one leaves nothing unsaved, so
    // closing has no reason to ask.
    w.project().WriteProjectFile(saved);
    w.project().SetCurrentProjectPath(saved);
    // The result is false although the program exits; the next test gets false for a refused exit
    // too. The recorded exit code, not this result, tells the two apart.
    EXPECT_FALSE(w.FormCloseQuery());
    EXPECT_TRUE(h.prompter->asked().empty());
    ASSERT_TRUE(h.exitCode.has_value());
    EXPECT_EQ(*h.exitCode, 0);
    EXPECT_EQ(h.LogLines().back(), "force exit application!");
    // The window positions and the screen count were written first.
    const std::string ini = kav::testing::ReadFileText(h.folder / "KavrinovaConfig.ini");
    EXPECT_NE(ini.find("WndRectCount"), std::string::npos);
}

TEST(MainWindowTest, ExitQuestionAnsweredNoKeepsTheProgramAndAsksAgainLater) {
    MainWindowHarness h(1);
    h.settings->ExitYesNo = true;
    TMain& w = h.Create();
    w.FormShow();
    // The project is saved first so that the question about exiting is the only one asked and
    // takes the queued answer.
    const std::filesystem::path saved = h.folder / "saved.qy";
    w.project().WriteProjectFile(saved);
    w.project().SetCurrentProjectPath(saved);
    h.prompter->Queue(kav::win::PromptResult::No);
    EXPECT_FALSE(w.FormCloseQuery());
    EXPECT_FALSE(h.exitCode.has_value());
    // A refusal must leave bClose() false. The second close then asks again, which brings the
    // count of questions to two.
    EXPECT_FALSE(w.bClose());
    ASSERT_EQ(h.prompter->asked().size(), 1u);
    EXPECT_EQ(h.prompter->asked()[0].text, "Continue to exit system?");

    h.prompter->Queue(kav::win::PromptResult::Yes);
    w.FormCloseQuery();
    EXPECT_EQ(h.prompter->asked().size(), 2u);
    EXPECT_EQ(h.exitCode, 0);
}

// Opening a menu refreshes its items from the tree selection and the play state; while all screens
// play together nothing is refreshed.
TEST(MainWindowTest, OpeningAMenuRefreshesItsItemsWithThePlayState) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QMenu* edit = testing::MenuItem(w, "E2")->menu();
    const size_t items = static_cast<size_t>(edit->actions().size());
    // Guards the vector below: index 3 must exist, and there must be further items whose disabled
    // state means something.
    ASSERT_GT(items, 4u);
    std::vector<bool> onlyAddProgram(items, false);
    onlyAddProgram[3] = true;  // "Add Program Page"
    // Reads the items' state in menu order at each call, so the result can be compared with a
    // whole expected vector and no item is overlooked.
    const auto editEnabled = [&] {
        std::vector<bool> enabled;
        for (QAction* item : edit->actions())
            enabled.push_back(item->isEnabled());
        return enabled;
    };
    const auto enabled = [&](std::initializer_list<const char*> names) {
        std::vector<bool> result;
        for (const char* name : names)
            result.push_back(testing::MenuItem(w, name)->isEnabled());
        return result;
    };

    // With the screen node selected, only a program page can be added. Selecting the program node
    // further down enables the whole menu.
    w.playView().SelectRoot(0);
    w.OnMenuSelect("E2");
    EXPECT_EQ(editEnabled(), onlyAddProgram);
    EXPECT_EQ(w.CurrentMenuName(), "E2");
    ProgramTree& tree = w.Tree(0);
    ASSERT_FALSE(tree.Root()->children().empty());
    tree.Select(tree.Root()->children()[0].get());
    w.OnMenuSelect("E2");
    EXPECT_EQ(editEnabled(), std::vector<bool>(items, true));

    w.playControl().PlayScreen(0);
    ASSERT_TRUE(w.playControl().state().playing);
    ASSERT_FALSE(w.playControl().state().allScreens);
    // No menu is opened between the start of play and the check: the edit menu was the last one
    // selected, and refreshing the play state alone has to disable its items.
    w.playControl().RefreshPlayState(0);
    EXPECT_EQ(editEnabled(), std::vector<bool>(items, false));
    // Each of the three menus is selected in turn before the items are read, so each has been
    // refreshed in the playing state. The last one selected, T1, remains the current name.
    w.OnMenuSelect("F1");
    w.OnMenuSelect("O1");
    w.OnMenuSelect("T1");
    EXPECT_EQ(enabled({"N1", "O2", "N57", "S2", "ForgoundBackgroudPlay1", "N2G1", "m1"}),
              std::vector<bool>(7, false));
    EXPECT_EQ(w.CurrentMenuName(), "T1");

    w.playControl().StopScreen(0);
    ASSERT_FALSE(w.playControl().state().playing);
    w.playControl().RefreshPlayState(0);
    w.OnMenuSelect("F1");
    EXPECT_EQ(enabled({"N1", "O2", "N57"}), std::vector<bool>(3, true));

    // The Play All button is hidden with one screen, and the handler is called directly. It sets
    // allScreens, which PlayScreen(0) above did not.
    w.playControl().TBtn_PLAYALLClick();
    ASSERT_TRUE(w.playControl().state().allScreens);
    w.OnMenuSelect("F1");
    // The items were enabled after the stop and would turn off if this selection refreshed them as
    // it did during single-screen play. Staying enabled shows that the refresh was skipped.
    EXPECT_EQ(enabled({"N1", "O2", "N57"}), std::vector<bool>(3, true));
    // The current name stays F1, so a selection during all-screen play is ignored as a whole, not
    // just its refresh of the items.
    w.OnMenuSelect("O1");
    EXPECT_EQ(w.CurrentMenuName(), "F1");
    w.playControl().TBtn_STOPClick();
}

TEST(MainWindowTest, PlayStartMessageDoesNothingInANormalStart) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    kav::win::SendMessage(w.Handle(), kav::foundation::kMsgPlayAppStart);
    // Pause and Stop still being disabled and play mode still 0 show that the message started no
    // play.
    EXPECT_FALSE(testing::Button(w, "TBtn_PAUSE")->isEnabled());
    EXPECT_FALSE(testing::Button(w, "TBtn_STOP")->isEnabled());
    EXPECT_EQ(w.playWindows().gscreenrender(0)->fplaymode(), 0);
}

TEST(MainWindowTest, HideButtonTogglesCaptionAndPlayWindows) {
    MainWindowHarness h(2);
    TMain& w = h.Create();
    QToolButton* hide = testing::Button(w, "TBtn_Hidewindow");
    // The caption names what the next click does, so it reads "Show" once the windows are hidden.
    // Caption, image index and PlayWindowsHidden() have to change together: 24 goes with "Show",
    // 25 with "Hide".
    hide->click();
    EXPECT_EQ(hide->text().toStdString(), "Show");
    EXPECT_EQ(hide->property("ImageIndex").toInt(), 24);
    EXPECT_TRUE(w.PlayWindowsHidden());
    hide->click();
    EXPECT_EQ(hide->text().toStdString(), "Hide");
    EXPECT_EQ(hide->property("ImageIndex").toInt(), 25);
    EXPECT_FALSE(w.PlayWindowsHidden());
}

// Play clears the hidden state when it starts and when it stops; the Hide button then hides the
// play windows at its first click again.
TEST(MainWindowTest, HideAfterAStopWhileHiddenHidesAtTheFirstClick) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QToolButton* hide = testing::Button(w, "TBtn_Hidewindow");
    testing::Button(w, "TBtn_PLAY")->click();
    ASSERT_TRUE(PlayStarted(w));
    hide->click();
    ASSERT_TRUE(w.PlayWindowsHidden());
    testing::Button(w, "TBtn_STOP")->click();
    EXPECT_FALSE(w.PlayWindowsHidden());
    EXPECT_EQ(hide->text().toStdString(), "Hide");

    // Had the stop left the hidden state set, this click would toggle it back to shown and the
    // caption would read "Hide".
    hide->click();
    EXPECT_TRUE(w.PlayWindowsHidden());
    EXPECT_EQ(hide->text().toStdString(), "Show");
}

TEST(MainWindowTest, EditorButtonHidesAndShowsTheEditor) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    testing::Button(w, "TBtn_Edit")->click();
    EXPECT_TRUE(w.EditorHidden());
    // TBtn_NEW and ToolButton3 trade places: one is hidden exactly when the other is not.
    // isHidden() is used because the window is never shown in this test.
    EXPECT_TRUE(testing::Button(w, "TBtn_NEW")->isHidden());
    EXPECT_FALSE(testing::Button(w, "ToolButton3")->isHidden());
    EXPECT_EQ(testing::Button(w, "TBtn_Edit")->toolTip().toStdString(), "Show Editor");
    testing::Button(w, "TBtn_Edit")->click();
    EXPECT_FALSE(w.EditorHidden());
    EXPECT_FALSE(testing::Button(w, "TBtn_NEW")->isHidden());
    EXPECT_TRUE(testing::Button(w, "ToolButton3")->isHidden());
}

// The first window an operator sees sits whole in the work area's bottom-right corner: the corner is
// taken after the language's texts and the welcome picture have given the window its height.
TEST(MainWindowTest, TheFirstShowPutsTheWholeWindowInTheWorkAreasCorner) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.show();  // the first show runs FormShow, which places the window
    // Taken before any pending event runs, so that comparing it after PumpPending() reveals a late
    // move or resize.
    const QRect placed = w.frameGeometry();
    kav::testing::PumpPending();
    // Without a window manager's frame nothing places the window again: it must be whole at once.
    EXPECT_EQ(w.frameGeometry(), placed) << "the window neither grows nor moves once placed";
    // QRect::right() is left + width - 1. For a work area from 0 to 799, a 600 wide window must
    // end at 799, while a 1000 wide one starts at 0 and ends at max(799, 0 + 1000 - 1) = 999.
    const QRect work = w.screen()->availableGeometry();
    EXPECT_EQ(placed.bottom(), work.bottom());
    // A window wider than the test screen keeps its left edge on it.
    EXPECT_EQ(placed.right(), std::max(work.right(), work.left() + placed.width() - 1));
}

// A window that grows (another language's longer captions) moves back inside the work area rather
// than reaching past its edge.
TEST(MainWindowTest, AWindowThatGrowsStaysInsideTheWorkArea) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.show();
    kav::testing::PumpPending();
    const QRect work = w.screen()->availableGeometry();
    ASSERT_EQ(w.frameGeometry().bottom(), work.bottom());
    // resize() keeps the top-left corner, so the bottom edge would land 60 pixels below the work
    // area. The window has to move up by the same amount, but not past the top edge.
    w.resize(w.width(), w.height() + 60);
    kav::testing::PumpPending();
    EXPECT_EQ(w.frameGeometry().bottom(), work.bottom());
    EXPECT_GE(w.frameGeometry().top(), work.top());
}

TEST(MainWindowTest, PlayingLeavesOnlyThePlayToolBarInTheWorkAreasCorner) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    kav::testing::PumpPending();  // the shown window's layout settles, as before a user's click
    // Noted only after the layout has settled; a size taken earlier could differ from the one the
    // stop has to restore at the end.
    const QSize editing = w.size();
    testing::Button(w, "TBtn_PLAY")->click();
    ASSERT_TRUE(PlayStarted(w));
    ASSERT_TRUE(w.playControl().state().playing);
    EXPECT_TRUE(w.EditorHidden());
    EXPECT_FALSE(w.menuBar()->isVisible());
    EXPECT_FALSE(w.findChild<QWidget*>("ToolBar2")->isVisible())
        << "the editing tool bar goes with the editor";
    EXPECT_FALSE(w.statusBar()->isVisible());
    QWidget* bar = w.findChild<QWidget*>("ToolBar1");
    // The window must match the tool bar's size hint in both directions, so neither the hidden
    // editor nor the status bar may leave space behind.
    EXPECT_EQ(w.width(), bar->sizeHint().width());
    EXPECT_EQ(w.height(), bar->sizeHint().height()) << "no room below the buttons";
    EXPECT_EQ(bar->geometry().top(), 0);
    const QRect work = w.screen()->availableGeometry();
    EXPECT_EQ(w.frameGeometry().bottomRight(), work.bottomRight()) << "the frame sits in the corner";

    testing::Button(w, "TBtn_STOP")->click();
    EXPECT_FALSE(w.EditorHidden());
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_TRUE(w.findChild<QWidget*>("ToolBar2")->isVisible());
    EXPECT_EQ(w.size(), editing);
}

// With one monitor whose LED screen is the whole desktop, the edit canvas covers the desktop and the
// play window does so while playing: the window manager keeps the canvas below every ordinary window,
// so that the main window is never buried under it, and keeps the main window (the play tool bar with
// Stop) above the ordinary windows while a screen plays. DesktopMost keeps the play window above them
// too.
TEST(MainWindowTest, TheCanvasLiesBelowTheMainWindowAndThePlayToolBarAboveThePlayWindow) {
    // The main window's layer is the same in both runs. DesktopMost changes only the layer
    // expected of the play window.
    for (const bool desktopMost : {false, true}) {
        SCOPED_TRACE(desktopMost ? "DesktopMost" : "without DesktopMost");
        MainWindowHarness h(1);
        h.settings->screens[0].iwidth = 640;
        h.settings->screens[0].iheight = 480;
        h.settings->DesktopMost = desktopMost;
        // Must be set before Create(), which hands the services to the new window. The environment
        // draws into an image but still creates a host form, so there is a real widget whose layer
        // can be read.
        h.customize = [](MainWindowServices& services) {
            services.rendererEnvironment = [](int32_t) {
                kav::render::RendererEnvironment env;
                env.output = kav::render::RendererOutput::Image;
                env.createHostForm = [] { return kav::render::createhostform(); };
                return env;
            };
        };
        TMain& w = h.Create();
        w.show();
        w.FormShow();
        w.Timer_showTimer();
        // The renderer's host form is cast across to QWidget. This one widget is the edit canvas
        // before play and the play window during it, so the same pointer serves all the layer
        // checks.
        auto* canvas = dynamic_cast<QWidget*>(w.playWindows().gscreenrender(0)->g_frmscrollbar());
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(canvas->isVisible());
        // Reads both layers afresh at each call, the main window first and the canvas second.
        const auto layers = [&] { return std::pair{kav::win::LayerOf(w), kav::win::LayerOf(*canvas)}; };
        using kav::win::WindowLayer;
        EXPECT_EQ(layers(), (std::pair{WindowLayer::Normal, WindowLayer::Below}));

        testing::Button(w, "TBtn_PLAY")->click();
        ASSERT_TRUE(PlayStarted(w));
        // While playing, the main window rises to Above. The canvas leaves Below and becomes
        // Normal, or Above with DesktopMost.
        EXPECT_EQ(layers(),
                  (std::pair{WindowLayer::Above, desktopMost ? WindowLayer::Above : WindowLayer::Normal}));
        // The flag is also read from the native window's QWindow, since a change kept only in the
        // widget would not restack a window that is already on screen.
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))
            << "told to the live window";

        testing::Button(w, "TBtn_STOP")->click();
        EXPECT_EQ(layers(), (std::pair{WindowLayer::Normal, WindowLayer::Below}));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(canvas->isVisible());
    }
}

// While playing, the Hide button's longer caption "Show" widens the play tool bar: the window follows
// it, so that every button stays inside, and keeps its place in the work area's corner.
TEST(MainWindowTest, ThePlayToolBarKeepsEveryButtonWhenHideBecomesShow) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.show();
    w.FormShow();
    w.Timer_showTimer();
    kav::testing::PumpPending();
    testing::Button(w, "TBtn_PLAY")->click();
    ASSERT_TRUE(PlayStarted(w));
    QWidget* bar = w.findChild<QWidget*>("ToolBar1");
    QToolButton* hide = testing::Button(w, "TBtn_Hidewindow");
    const QRect work = w.screen()->availableGeometry();
    // The first click makes the caption "Show" and the second "Hide", so the window has to follow
    // the bar both when it widens and when it narrows. The pair also leaves the play windows shown
    // before the stop.
    for (const char* caption : {"Show", "Hide"}) {
        SCOPED_TRACE(caption);
        hide->click();
        ASSERT_EQ(hide->text().toStdString(), caption);
        kav::testing::PumpPending();
        EXPECT_EQ(w.width(), bar->sizeHint().width());
        // Maps the button's right edge into window coordinates; a value above the window's width
        // would mean that the button is cut off.
        EXPECT_LE(hide->mapTo(&w, QPoint(hide->width(), 0)).x(), w.width()) << "the button is inside";
        EXPECT_EQ(w.frameGeometry().bottomRight(), work.bottomRight()) << "the frame stays in the corner";
    }
    testing::Button(w, "TBtn_STOP")->click();
}

TEST(MainWindowTest, AfterStopTheEditCanvasShowsTheProgramAgain) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddText1")->trigger();
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    // The program's identity is copied before play, so that the canvas can be compared with it
    // after the stop.
    const std::string program = renderer.fPlayBillList()[0]->FPlayUniqustr;
    testing::Button(w, "TBtn_PLAY")->click();
    ASSERT_TRUE(PlayStarted(w));
    ASSERT_TRUE(w.playControl().state().playing);
    testing::Button(w, "TBtn_STOP")->click();
    ASSERT_FALSE(w.playControl().state().playing);
    // Fetched after the stop, so the check sees the canvas the operator gets back: the same
    // program with the one area added above.
    const auto canvas = w.playWindows().canvas(0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->ProgramId(), program);
    EXPECT_EQ(canvas->AreaCount(), 1);
    ASSERT_NE(w.Tree(0).Selected(), nullptr);
    // The screen node is the root, so level 1 is a program node directly below it.
    EXPECT_EQ(w.Tree(0).Selected()->Level(), 1) << "the program node is selected";
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), 2) << "with the program-page frame";
}

// File > Open of a project file cut short while another project with an unsaved area is open: the
// operator is asked about the unsaved area first, then told why the file does not open, and the
// project with its area stays.
TEST(MainWindowTest, AFileThatDoesNotOpenLeavesTheOpenProjectWithItsUnsavedAreaAndSaysWhy) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    // The stream is taken before the area is added. If the cut file were loaded after all, even in
    // part, the open program would lose its one area and the last checks would fail.
    const std::string full = w.project().BuildProjectStream();
    const std::filesystem::path cut = h.folder / "Project" / "cut.qy";
    kav::testing::WriteFileText(cut, full.substr(0, full.size() - 40));
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddText1")->trigger();
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    ASSERT_EQ(renderer.fPlayBillList()[0]->fPlayAreaList.size(), 1u);

    // One answer is queued for two prompts: the first offers Yes, No and Cancel, and the second
    // only reports the error.
    h.prompter->Queue(kav::win::PromptResult::No);  // do not save the open project
    bool chosen = false;
    testing::WhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        chosen = true;
        dialog.selectFile(QString::fromStdString(cut.string()));
        // accept() is protected in QFileDialog but public in QDialog. The call through the base is
        // virtual, so the file dialog's own handling still runs.
        static_cast<QDialog&>(dialog).accept();  // the Open button
    });
    testing::MenuItem(w, "O2")->trigger();
    ASSERT_TRUE(chosen);

    const auto asked = h.prompter->asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].buttons, kav::win::PromptButtons::YesNoCancel);
    EXPECT_EQ(asked[1].icon, kav::win::PromptIcon::Error);
    // The message counts the bytes that were there: a stream of 1000 bytes cut by 40 gives "after
    // 960 bytes".
    const std::string reason = "ends too early, after " + std::to_string(full.size() - 40) + " bytes";
    EXPECT_NE(asked[1].text.find(reason), std::string::npos) << asked[1].text;
    EXPECT_NE(asked[1].text.find(cut.string()), std::string::npos) << asked[1].text;
    const auto log = h.LogLines();
    // The path and the reason must stand in the same log line, so that the log tells which file
    // failed and why.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.find(cut.string()) != std::string::npos && line.find(reason) != std::string::npos;
    }));
    ASSERT_EQ(renderer.fPlayBillList().size(), 1u);
    EXPECT_EQ(renderer.fPlayBillList()[0]->fPlayAreaList.size(), 1u);
    // The tree is checked as well as the renderer, because both hold the project's structure and
    // must still agree after the failed load.
    ASSERT_NE(view->topLevelItem(0), nullptr);
    ASSERT_NE(view->topLevelItem(0)->child(0), nullptr);
    EXPECT_EQ(view->topLevelItem(0)->child(0)->childCount(), 1);
}

TEST(MainWindowTest, TheScreenNodeCarriesTheScreensNameInANewProject) {
    MainWindowHarness h(2);
    // The name is changed before Create(), so the root text has to come from the settings and not
    // from a fixed numbering.
    h.settings->screens[1].iname = "Hall";
    TMain& w = h.Create();
    w.FormShow();
    EXPECT_EQ(w.playView().RootText(0), "LED1");
    EXPECT_EQ(w.playView().RootText(1), "Hall");
}

TEST(MainWindowTest, MonitorItemOpensAndClosesAndReturnsWhenTheLastMonitorIsFreed) {
    MainWindowHarness h(2);
    TMain& w = h.Create();
    QAction* item = testing::MenuItem(w, "ScreenMonitor1");
    item->trigger();
    // The caption offers the opposite of the present state: "off" while a monitor is open, "on"
    // when none is.
    EXPECT_EQ(item->text().toStdString(), "Screen Monitor off");
    EXPECT_TRUE(w.playWindows().AnyMonitorOpen());

    // One monitor closed by its own frame: the other is still open, the caption stays.
    kav::win::SendMessage(w.Handle(), 4035, 0);
    kav::win::SendMessage(w.Handle(), 4033);
    EXPECT_EQ(item->text().toStdString(), "Screen Monitor off");
    // The second pair carries index 1 and closes the last open monitor, so now the caption returns
    // to "on".
    kav::win::SendMessage(w.Handle(), 4035, 1);
    kav::win::SendMessage(w.Handle(), 4033);
    EXPECT_EQ(item->text().toStdString(), "Screen Monitor on");
}

TEST(MainWindowTest, AddedScreenGetsATabAndRemovedScreenLosesIt) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    // Adds the screen at index 1, behind the existing one. The 96 is its width, read back below
    // from both the renderer and its first program.
    w.AddAForm_d3d(1, 64, 0, 96, 48, 0, "Added");
    EXPECT_EQ(testing::ScreenTabs(w)->count(), 2);
    EXPECT_EQ(testing::ScreenTabs(w)->tabText(1).toStdString(), "Added");
    kav::render::TPlayD3DRender& added = *w.playWindows().gscreenrender(1);
    EXPECT_EQ(added.FWidth(), 96);
    // Its tree: the screen node and one program page, selected; the renderer holds that program.
    ProgramTree& tree = w.Tree(1);
    ASSERT_NE(tree.Root(), nullptr);
    ASSERT_EQ(tree.Root()->Count(), 1);
    EXPECT_EQ(tree.Selected(), tree.Root()->Child(0));
    EXPECT_EQ(tree.Root()->Child(0)->data, 1);
    ASSERT_EQ(added.fPlayBillList().size(), 1u);
    EXPECT_EQ(added.fPlayBillList()[0]->Width(), 96);
    // Compares pointers: the selection must refer to the very program object in the renderer's
    // list, so that an edit reaches what is shown.
    EXPECT_EQ(added.Selection().fselPlay, added.fPlayBillList()[0].get());
    EXPECT_EQ(testing::ScreenTree(w, 1)->topLevelItem(0)->childCount(), 1);
    // Once the caller has counted it, the project covers the added screen.
    h.settings->WndRectCount = 2;
    EXPECT_EQ(w.project().ScreenCount(), 2);
    // The screen's tab, renderer and entry in screens() go together. The reference added must not
    // be used after this call.
    w.DelAForm_d3d(1);
    // The caller keeps the settings in step: it lowers the count and drops the screen's entry
    // itself, as it raised the count after adding.
    h.settings->WndRectCount = 1;
    h.settings->screens.resize(1);
    EXPECT_EQ(testing::ScreenTabs(w)->count(), 1);
    EXPECT_EQ(w.playWindows().Count(), 1);
    EXPECT_EQ(w.screens().Count(), 1);
    EXPECT_EQ(w.project().ScreenCount(), 1);
}

TEST(MainWindowTest, TwoDisplaysGiveDisplayChoicesWithTheStoredOneChecked) {
    MainWindowHarness h(1);
    // Two displays are present before the window is built, so the item reads "Select desktop play"
    // from the start, where one display gives "Background Play".
    h.displays = 2;
    h.settings->BackGroundplayMonitorID = 1;
    TMain& w = h.Create();
    w.FormShow();
    EXPECT_EQ(testing::MenuItem(w, "ForgoundBackgroudPlay1")->text().toStdString(), "Select desktop play");
}

TEST(MainWindowTest, TrayItemsActOnlyWithAutoHide) {
    for (bool autoHide : {false, true}) {
        MainWindowHarness h(1);
        h.settings->gAutoHide = autoHide;
        TMain& w = h.Create();
        w.show();
        testing::MenuItem(w, "N26")->trigger();
        // Without auto-hide the item leaves the window visible. With it the window goes away, and
        // the next item has to bring it back.
        EXPECT_EQ(w.isVisible(), !autoHide) << autoHide;
        testing::MenuItem(w, "Showallwindows1")->trigger();
        EXPECT_TRUE(w.isVisible()) << autoHide;
    }
}

TEST(MainWindowTest, OneDisplayCaptionIsBackgroundPlay) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    EXPECT_EQ(testing::MenuItem(w, "ForgoundBackgroudPlay1")->text().toStdString(), "Background Play");
}

TEST(MainWindowTest, BackgroundPlayExtendsTheDesktopAndWaitsForTheDisplayChange) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    // The callback plays the system's part during the mode switch: the second display appears and
    // the change is reported, so the click finds what it waits for.
    h.onSwitchDisplayMode = [&] {
        h.displays = 2;
        w.OnDisplayChange();
    };
    w.ForgoundBackgroudPlay1Click();
    EXPECT_EQ(h.switchedDisplayModes, std::vector<int>{2});
    EXPECT_TRUE(w.DisplayChangeSeen());
    EXPECT_EQ(testing::MenuItem(w, "ForgoundBackgroudPlay1")->text().toStdString(), "Select desktop play");
}

TEST(MainWindowTest, BackgroundPlayGivesUpWhenNoDisplayChangeArrives) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    // No callback is set, so the display count stays at 1 and no change is reported. The wait goes
    // through h.clock, whose total shows that at least ten seconds passed before the click gave
    // up.
    w.ForgoundBackgroudPlay1Click();
    EXPECT_EQ(h.switchedDisplayModes, std::vector<int>{2});
    EXPECT_FALSE(w.DisplayChangeSeen());
    EXPECT_GE(h.clock.slept(), std::chrono::seconds(10));
    EXPECT_EQ(testing::MenuItem(w, "ForgoundBackgroudPlay1")->text().toStdString(), "Background Play");
}

TEST(MainWindowTest, BackgroundPlayTellsTheOperatorWhenTheDesktopCannotBeExtended) {
    // The second display decides the outcome: when it comes there is no prompt, and when it does
    // not there is exactly one, naming the missing display.
    const struct {
        const char* name;
        bool secondDisplayComes;
        size_t prompts;
    } cases[] = {{"extended", true, 0}, {"not extended", false, 1}};
    for (const auto& c : cases) {
        MainWindowHarness h(1);
        TMain& w = h.Create();
        w.FormShow();
        if (c.secondDisplayComes)
            h.onSwitchDisplayMode = [&] {
                h.displays = 2;
                w.OnDisplayChange();
            };
        w.ForgoundBackgroudPlay1Click();
        const auto asked = h.prompter->asked();
        ASSERT_EQ(asked.size(), c.prompts) << c.name;
        if (!asked.empty()) {
            EXPECT_NE(asked[0].text.find("second display"), std::string::npos) << asked[0].text;
            EXPECT_EQ(asked[0].caption, "Background Play");
        }
    }
}

TEST(MainWindowTest, MoreDisplaysResetTheStoredDisplayChoice) {
    MainWindowHarness h(1);
    // A stored choice of 1 is what the change has to reset. The display count rises from 1 to 2
    // only after the window is up.
    h.settings->BackGroundplayMonitorID = 1;
    TMain& w = h.Create();
    w.FormShow();
    h.displays = 2;
    w.OnDisplayChange();
    EXPECT_EQ(h.settings->BackGroundplayMonitorID, 0);
    // The renderer holds its own copy of the settings, so resetting the stored value alone would
    // leave it with the old display.
    EXPECT_EQ(w.playWindows().gscreenrender(0)->Settings().backgroundPlayMonitor, 0)
        << "the renderer places the next shown screen on the new choice";
    EXPECT_TRUE(w.DisplayChangeSeen());
}

TEST(MainWindowTest, PlayStartHandsTheStoredSettingsToTheRenderersItStarts) {
    // All screens start through playinit, one screen through playstart_memu.
    const std::vector<std::pair<const char*, int32_t>> starts = {{"TBtn_PLAYALL", 2}, {"TBtn_PLAY", 1}};
    for (const auto& [button, started] : starts) {
        SCOPED_TRACE(button);
        MainWindowHarness h(2);
        TMain& w = h.Create();
        w.FormShow();
        w.Timer_showTimer();
        // Changed after Create(), so the renderers still hold the earlier values, as the loop
        // below confirms. Only the start of play can bring the new ones over.
        h.settings->ProOneRewind = true;
        h.settings->DesktopMost = true;
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_FALSE(w.playWindows().gscreenrender(i)->Settings().proOneRewind);
        w.findChild<QToolButton*>(button)->click();
        ASSERT_TRUE(PlayStarted(w));
        ASSERT_TRUE(w.playControl().state().playing);
        // Checks just the renderers that this button starts: both for Play All, and for Play only
        // index 0.
        for (int32_t i = 0; i < started; ++i) {
            EXPECT_TRUE(w.playWindows().gscreenrender(i)->Settings().proOneRewind);
            EXPECT_TRUE(w.playWindows().gscreenrender(i)->Settings().desktopMost);
        }
        testing::Button(w, "TBtn_STOP")->click();
    }
}

// A screen's rotation is kept as a code (0 none, 1 half turn, 2 and 3 quarter and three quarter turns
// clockwise); the renderer turns the picture by its degrees, both at start and when the screen frame
// applies a new choice.
TEST(MainWindowTest, AScreensRotationCodeTurnsItsPictureByThatManyQuarterTurns) {
    testing::MainWindowHarness h(1);
    h.settings->screens[0].irotate = 2;
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    EXPECT_EQ(renderer.frotate(), 90);

    auto* frame = w.findChild<QWidget*>("TFramScreen");
    ASSERT_NE(frame, nullptr);
    auto* rotation = frame->findChild<QComboBox*>("cbRotate");
    auto* apply = frame->findChild<QPushButton*>("btnApply");
    ASSERT_NE(rotation, nullptr);
    ASSERT_NE(apply, nullptr);
    // The degrees do not follow from code times 90: code 1 is 180, not 90, and code 2 is 90. The
    // rows begin with a code other than the stored 2 and never repeat one in a row, so every Apply
    // has a real change to carry out.
    const struct {
        int code;
        int degrees;
    } cases[] = {{1, 180}, {3, 270}, {0, 0}, {2, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        rotation->setCurrentIndex(c.code);
        apply->click();
        // Apply must reach both places: the settings keep the code, while the renderer gets the
        // degrees.
        EXPECT_EQ(h.settings->screens[0].irotate, c.code);
        EXPECT_EQ(renderer.frotate(), c.degrees);
    }
}

}  // namespace
}  // namespace kav::mainwindow
