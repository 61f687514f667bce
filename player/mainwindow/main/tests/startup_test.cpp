// The main window's first show and its deferred start-up: the empty project, the start-up project
// and auto-play.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/play_page.h"
#include "player/render/playback/program_playback.h"

namespace kav::mainwindow {
namespace {

using testing::MainWindowHarness;
using testing::PlayStarted;

// Scanning resumes behind the inserted text, so a replacement that contains the search text is not
// matched again. WriteDemoProject needs this: it turns "files/" into a path that itself ends in
// "files/", and a rescan from the same position would never finish. The search text must not be
// empty, since an empty one matches at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The demo project with its media files referred to by absolute paths, as a normal program.
std::filesystem::path WriteDemoProject(const std::filesystem::path& folder) {
    const std::filesystem::path demo = std::filesystem::path(KAV_SOURCE_DIR) / "resources" / "demo";
    std::string text = kav::testing::ReadFileText(demo / "demo.qy");
    // generic_string() gives forward slashes on every platform, so the path can go into the JSON
    // text without escaping. It drops no separator but adds none at the end either, hence the "/"
    // put back here.
    ReplaceAll(text, "files/", (demo / "files").generic_string() + "/");
    // This is a plain text match, including the single space after the colon. A differently spaced
    // file would pass through unchanged and without an error.
    ReplaceAll(text, "\"Pro_Kind\": 0", "\"Pro_Kind\": 1");
    const std::filesystem::path file = folder / "demo.qy";
    kav::testing::WriteFileText(file, text);
    return file;
}

// The same without its clock area: drawing a clock stores the hand widths it used in the element, so
// a project that played one differs from its file afterwards.
std::filesystem::path WriteDemoProjectWithoutClock(const std::filesystem::path& folder) {
    const std::filesystem::path file = WriteDemoProject(folder);
    // The ordered JSON type keeps the keys in file order; the default one would sort them when the
    // document is written back.
    auto document = nlohmann::ordered_json::parse(kav::testing::ReadFileText(file));
    auto& areas = document["Screen"][0]["elementlist"];
    // Erasing returns the iterator to the next element, so the loop advances by itself only when
    // it keeps an area. Stepping after an erase would skip an area, or run past the end after the
    // last one.
    for (auto it = areas.begin(); it != areas.end();) {
        if ((*it)["ElementC_Type"] == "datetime")
            it = areas.erase(it);
        else
            ++it;
    }
    kav::testing::WriteFileText(file, document.dump(1));
    return file;
}

// Lets the renderer's play-window thread draw `frames` frames.
void DrawFrames(kav::render::TPlayD3DRender& renderer, int frames) {
    // Each round sets the render event, sends an empty task through the play thread, then handles
    // the events waiting on the test's own thread before the next frame.
    for (int i = 0; i < frames; ++i) {
        renderer.setrenderevent();
        renderer.RunOnPlayThread([] {});
        QCoreApplication::processEvents();
    }
}

TEST(StartupTest, FirstShowMakesAnEmptyProjectWithOneProgramPerScreen) {
    MainWindowHarness h(2);
    TMain& w = h.Create();
    // Only the first show runs here, without the Timer_showTimer call the other tests make, so the
    // checks describe the state before the deferred start-up.
    w.FormShow();
    for (int32_t i = 0; i < 2; ++i) {
        ProgramTree& tree = w.Tree(i);
        ASSERT_NE(tree.Root(), nullptr);
        EXPECT_EQ(tree.Roots().size(), 1u);
        ASSERT_EQ(tree.Root()->Count(), 1);
        // A program node's data is its number counted from 1: data 1 belongs to
        // fPlayBillList()[0], which is compared below.
        EXPECT_EQ(tree.Root()->Child(0)->data, 1);
        kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(i);
        ASSERT_EQ(renderer.fPlayBillList().size(), 1u);
        EXPECT_EQ(renderer.fPlayBillList()[0]->FPlayName, tree.Root()->Child(0)->text);
        EXPECT_EQ(renderer.fPlayCount(), 1);
        // The tree view mirrors the tree.
        QTreeWidget* view = testing::ScreenTree(w, i);
        ASSERT_EQ(view->topLevelItemCount(), 1);
        EXPECT_EQ(view->topLevelItem(0)->childCount(), 1);
    }
    EXPECT_FALSE(w.project().CurrentProjectPath().empty() && w.project().ProjectId().empty());
}

TEST(StartupTest, AutoLoadAndPlayPlaysTheStartUpProject) {
    MainWindowHarness h(1);
    h.settings->screens[0].iwidth = 384;
    h.settings->screens[0].iheight = 192;
    h.settings->AutoloadFile = true;
    h.settings->gAutoLoadfilePlay = true;
    h.settings->filename[0] = WriteDemoProject(h.folder.path()).string();
    TMain& w = h.Create();
    w.FormShow();
    // The timer's handler is called directly, so the deferred start-up runs at a known point,
    // after the show, and not whenever the event loop gets to it.
    w.Timer_showTimer();
    ASSERT_TRUE(PlayStarted(w));

    EXPECT_TRUE(w.boopenfile());
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    ASSERT_EQ(renderer.fPlayBillList().size(), 1u);
    EXPECT_EQ(renderer.fPlayBillList()[0]->FPlayName, "Demo program");
    EXPECT_EQ(renderer.fplaymode(), kPlayModePlaying);
    EXPECT_TRUE(w.playControl().state().playing);
    // The program itself plays (not the empty-program state): its areas have controllers.
    EXPECT_GT(renderer.Playback().ControllerCount(), 0u);
    EXPECT_TRUE(testing::Button(w, "TBtn_STOP")->isEnabled());

    // The count is taken first and compared with a lower bound, because the play thread may draw
    // more frames than asked for. Starting from 5, any count from 8 up passes.
    const int before = renderer.FrameCount();
    DrawFrames(renderer, 3);
    EXPECT_GE(renderer.FrameCount(), before + 3);
    ASSERT_NE(renderer.ImageOutput(), nullptr);
}

// The first three flags are the set-up, the last two the expected result. The name becomes part of
// the test's name, so it has to be unique and made of characters that GoogleTest accepts there.
struct AutoPlayCase {
    const char* name;
    bool autoload;
    bool autoplay;
    bool withFile;
    bool opened;
    bool plays;
};

class AutoPlayTest : public ::testing::TestWithParam<AutoPlayCase> {};

TEST_P(AutoPlayTest, PlaysOnlyAnOpenedStartUpProjectWhenAskedTo) {
    const AutoPlayCase& c = GetParam();
    MainWindowHarness h(1);
    h.settings->AutoloadFile = c.autoload;
    h.settings->gAutoLoadfilePlay = c.autoplay;
    if (c.withFile) h.settings->filename[0] = WriteDemoProject(h.folder.path()).string();
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    EXPECT_EQ(w.boopenfile(), c.opened);
    // Both sides are booleans, so one check covers both directions: a case with plays false
    // accepts any mode other than playing.
    EXPECT_EQ(w.playWindows().gscreenrender(0)->fplaymode() == kPlayModePlaying, c.plays);
    // Without an opened project the screens hold a new empty project.
    if (!c.opened) {
        EXPECT_EQ(w.playWindows().gscreenrender(0)->fPlayBillList().size(), 1u);
    }
}

// Each case takes away one of the three conditions: the file, the play setting or the load
// setting. With all three present the project does play, which
// AutoLoadAndPlayPlaysTheStartUpProject covers.
INSTANTIATE_TEST_SUITE_P(Cases, AutoPlayTest,
                         ::testing::Values(AutoPlayCase{"NoStartUpProject", true, true, false, false, false},
                                           AutoPlayCase{"LoadWithoutPlay", true, false, true, true, false},
                                           AutoPlayCase{"PlayWithoutLoad", false, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupTest, MissingMediaFilesAreShownAndCancelLeavesANewProject) {
    MainWindowHarness h(1);
    h.settings->AutoloadFile = true;
    h.settings->gAutoLoadfilePlay = true;
    const std::filesystem::path project = WriteDemoProject(h.folder.path());
    std::string text = kav::testing::ReadFileText(project);
    // The project is a copy in the test's folder, so renaming one reference there leaves the demo
    // itself alone. The new name points to a file that isn't there, which gives the one lost line
    // expected below.
    ReplaceAll(text, "picture.png", "gone.png");
    kav::testing::WriteFileText(project, text);
    h.settings->filename[0] = project.string();
    // The answer has to be in place before Timer_showTimer, since the lost files come up while
    // that call loads the project.
    h.lostFilesAnswer = kLostCancel;
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    ASSERT_EQ(h.lostFileProjects.size(), 1u);
    EXPECT_EQ(h.lostFileProjects[0], project);
    EXPECT_EQ(h.lostFileLines[0], 1u);
    // Cancelling also overrides auto-play: nothing is opened, the screen stays in edit mode, and
    // its single program is not the demo's.
    EXPECT_FALSE(w.boopenfile());
    EXPECT_EQ(w.playWindows().gscreenrender(0)->fplaymode(), kPlayModeEdit);
    ASSERT_EQ(w.playWindows().gscreenrender(0)->fPlayBillList().size(), 1u);
    EXPECT_NE(w.playWindows().gscreenrender(0)->fPlayBillList()[0]->FPlayName, "Demo program");
}

TEST(StartupTest, CloseWhilePlayingStopsTheScreensBeforeEnding) {
    MainWindowHarness h(1);
    h.settings->AutoloadFile = true;
    h.settings->gAutoLoadfilePlay = true;
    // The clock has to go because this test expects a close without questions, and a clock that
    // was drawn would leave the project different from its file.
    h.settings->filename[0] = WriteDemoProjectWithoutClock(h.folder.path()).string();
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    ASSERT_TRUE(PlayStarted(w));
    ASSERT_EQ(w.playWindows().gscreenrender(0)->fplaymode(), kPlayModePlaying);
    // Writing the project to its own path makes file and project agree before the close, so there
    // is no unsaved change to ask about and asked() can stay empty.
    w.project().WriteProjectFile(w.project().CurrentProjectPath());

    w.FormCloseQuery();
    EXPECT_EQ(w.playWindows().gscreenrender(0)->fplaymode(), kPlayModeEdit);
    EXPECT_FALSE(w.playControl().state().playing);
    EXPECT_TRUE(h.prompter->asked().empty());
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_EQ(h.LogLines().back(), "force exit application!");
}

TEST(StartupTest, CloseWithAChangedProjectAskedCancelKeepsRunningAndAsksAgain) {
    MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    // A new project has no file: the close asks whether to save.
    h.prompter->Queue(kav::win::PromptResult::Cancel);
    EXPECT_FALSE(w.FormCloseQuery());
    EXPECT_FALSE(h.exitCode.has_value());
    // After Cancel nothing of the close may remain: no exit code is set and the closing flag is
    // still false, so the window can go on and be closed later.
    EXPECT_FALSE(w.bClose());
    ASSERT_EQ(h.prompter->asked().size(), 1u);
    EXPECT_EQ(h.prompter->asked()[0].text, "The program isn't saved,exit after save the program?");

    // The second close must ask afresh, which raises the number of questions from 1 to 2.
    // Answering No ends the program without saving.
    h.prompter->Queue(kav::win::PromptResult::No);
    w.FormCloseQuery();
    EXPECT_EQ(h.prompter->asked().size(), 2u);
    EXPECT_EQ(h.exitCode, 0);
}

TEST(StartupTest, SelectPlayMenuListsTheScreensPrograms) {
    MainWindowHarness h(1);
    h.settings->AutoloadFile = true;
    h.settings->filename[0] = WriteDemoProject(h.folder.path()).string();
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    ASSERT_TRUE(w.boopenfile());

    // The first click starts select play, the second pops up the screen's menu of programs.
    testing::Button(w, "TBtn_PLAYSelect")->click();
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    EXPECT_EQ(renderer.fplaymode(), kPlayModePlaying);
    EXPECT_EQ(renderer.fplaymode_style(), kPlayStyleSelect);
    EXPECT_EQ(testing::Button(w, "TBtn_PLAYSelect")->text().toStdString(), "Play List");
    testing::Button(w, "TBtn_PLAYSelect")->click();
    const ScreenSlot* slot = w.screens().Slot(0);
    // The menu belongs to the slot; this is only a borrowed pointer. It is null when there is no
    // slot or no menu yet, and the assertion then stops the test before the pointer is used.
    QMenu* menu = slot ? slot->selectMenu.get() : nullptr;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Demo program");
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    // The popup is still open here and is closed before the harness takes the window down.
    menu->hide();
}

TEST(StartupTest, PlayStartMarkerPlaysOnMessage) {
    MainWindowHarness h(1);
    // The marker is set before the window is created, and no project file is named, so play mode
    // is reached by the message and not through a start-up project.
    h.playStartMarker = "playapp";
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    kav::win::SendMessage(w.Handle(), 2040);
    ASSERT_TRUE(PlayStarted(w));
    EXPECT_EQ(w.playWindows().gscreenrender(0)->fplaymode(), kPlayModePlaying);
}

}  // namespace
}  // namespace kav::mainwindow
