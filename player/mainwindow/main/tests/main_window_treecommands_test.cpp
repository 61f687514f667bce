// The program tree's pop-up menu and search as a user reaches them: a right-click in the tree, the
// "New Program" button and the "Find" panel on the offscreen platform.
#include <gtest/gtest.h>
#include <QAction>
#include <QColor>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {
namespace {

using testing::MainWindowHarness;
using testing::PlayStarted;

// Calls the show timer's handler directly, so a test need not wait for the timer to fire before it
// uses the tree.
TMain& Started(MainWindowHarness& h) {
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    return w;
}

// `path` holds child indexes below the first top-level item: {} is the screen, {0} its first
// program, {0, 1} that program's second area. The path must exist, since child() returns null for
// an index out of range.
void SelectItem(QTreeWidget* view, std::vector<int> path) {
    QTreeWidgetItem* item = view->topLevelItem(0);
    for (int i : path)
        item = item->child(i);
    view->setCurrentItem(item);
}

// A right-click in the tree: the menu pops up with its items set for the selected node.
QMenu* RightClick(TMain& w) {
    // Emits the tree's signal instead of sending a mouse event. The point does not choose the
    // node, so callers make the wanted node current first.
    QTreeWidget* view = testing::ScreenTree(w, 0);
    emit view->customContextMenuRequested(QPoint(4, 4));
    return w.treeCommands().PopupMenu_zone();
}

QAction* Item(QMenu* menu, const char* name) {
    // Finds the action by its object name, not its caption. The name must exist, because callers
    // use the result unchecked.
    return menu->findChild<QAction*>(name);
}

std::string Current(TMain& w) {
    QTreeWidgetItem* item = testing::ScreenTree(w, 0)->currentItem();
    // With no current item the text is empty, so a comparison fails with a readable message
    // instead of reading through null.
    return item ? item->text(0).toStdString() : std::string();
}

// The text colour of the tree's first program item.
QColor FirstProgramColour(TMain& w) {
    // An item without a colour of its own gives the default brush, which is black and so differs
    // from the red of an urgent program.
    return testing::ScreenTree(w, 0)->topLevelItem(0)->child(0)->foreground(0).color();
}

TEST(MainWindowTreeMenuTest, RightClickSetsAndCancelsTheUrgentProgram) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    testing::Button(w, "Ttb_program")->click();  // Program Page-2
    // Adding the second program made it the current node, so the first one has to be selected
    // again.
    SelectItem(testing::ScreenTree(w, 0), {0});

    QMenu* menu = RightClick(w);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(Item(menu, "delMenu")->isVisible());
    EXPECT_TRUE(Item(menu, "S4")->isEnabled());
    EXPECT_FALSE(Item(menu, "Cancel1")->isEnabled());
    // The answer is queued before the trigger, because the question comes up while the action
    // runs.
    h.prompter->Queue(kav::win::PromptResult::Yes);
    Item(menu, "S4")->trigger();
    // Triggering an action from code does not close the pop-up as a click on it would, so the test
    // hides it itself.
    menu->hide();
    EXPECT_EQ(Current(w), "Program Page-1-[Urgent]");
    // A reference to the live list, so the same expression shows the play kind before and after
    // the mark is cancelled.
    auto& programs = w.playWindows().gscreenrender(0)->fPlayBillList();
    EXPECT_EQ(programs[0]->FPlayKind, kav::model::kUrgentProgram);
    EXPECT_EQ(w.Tree(0).Root()->Child(0)->ImageIndex, kUrgentProgramImage);
    EXPECT_EQ(FirstProgramColour(w), QColor(Qt::red)) << "the urgent program is drawn red";

    // The menu is opened anew because its items are set when it pops up. For a program exactly one
    // of the two is enabled: S4 without the mark, Cancel1 with it.
    menu = RightClick(w);
    EXPECT_FALSE(Item(menu, "S4")->isEnabled());
    EXPECT_TRUE(Item(menu, "Cancel1")->isEnabled());
    Item(menu, "Cancel1")->trigger();
    menu->hide();
    EXPECT_EQ(Current(w), "Program Page-1");
    EXPECT_NE(programs[0]->FPlayKind, kav::model::kUrgentProgram);
    EXPECT_NE(FirstProgramColour(w), QColor(Qt::red)) << "back to the tree's own colour";
    // A program's area has no urgent mark to set.
    testing::Button(w, "Ttb_txt")->click();
    // The new text area is now the current node, so this right-click is for an area and neither
    // item is enabled.
    menu = RightClick(w);
    EXPECT_FALSE(Item(menu, "S4")->isEnabled());
    EXPECT_FALSE(Item(menu, "Cancel1")->isEnabled());
    menu->hide();
}

TEST(MainWindowTreeMenuTest, RightClickOnTheScreenPlaysTheCurrentScreen) {
    MainWindowHarness h(2);
    TMain& w = Started(h);
    SelectItem(testing::ScreenTree(w, 0), {0});
    testing::Button(w, "Ttb_txt")->click();
    // Adding the text moved the selection to the new area; the empty path brings it back to the
    // screen's node.
    SelectItem(testing::ScreenTree(w, 0), {});

    QMenu* menu = RightClick(w);
    // Gathers the visible actions in menu order. Comparing the whole list also catches an item
    // that should be hidden for a screen, or one out of place.
    std::vector<std::string> shown;
    for (QAction* action : menu->actions())
        if (action->isVisible()) shown.push_back(action->objectName().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"PlayCurrentScreen1", "N3_zone", "ProgramPage2"}));
    Item(menu, "PlayCurrentScreen1")->trigger();
    menu->hide();
    EXPECT_TRUE(w.playControl().state().playing);
    EXPECT_NE(w.playWindows().gscreenrender(0)->fplaymode(), 0);
    EXPECT_EQ(w.playWindows().gscreenrender(1)->fplaymode(), 0) << "only the current screen plays";
    EXPECT_FALSE(testing::ScreenTree(w, 0)->isEnabled()) << "a playing screen's tree is locked";
    testing::Button(w, "TBtn_STOP")->click();
    EXPECT_FALSE(w.playControl().state().playing);
}

TEST(MainWindowTreeMenuTest, PlayingTheOnlyScreenFromTheMenuGivesTheFileButtonsBackAtStop) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    SelectItem(testing::ScreenTree(w, 0), {0});
    testing::Button(w, "Ttb_txt")->click();
    SelectItem(testing::ScreenTree(w, 0), {});
    QMenu* menu = RightClick(w);
    Item(menu, "PlayCurrentScreen1")->trigger();
    menu->hide();
    // Checked before Stop is clicked, so the button states below are those after a play that
    // really began.
    ASSERT_TRUE(PlayStarted(w));
    ASSERT_TRUE(w.playControl().state().playing);
    testing::Button(w, "TBtn_STOP")->click();
    EXPECT_FALSE(w.playControl().state().playing);
    EXPECT_TRUE(testing::Button(w, "TBtn_OPEN")->isEnabled());
    EXPECT_TRUE(testing::Button(w, "TBtn_NEW")->isEnabled());
    EXPECT_TRUE(testing::Button(w, "TBtn_PLAY")->isEnabled());
}

TEST(MainWindowTreeMenuTest, NewProgramButtonOpensTheMenuWithoutDeleteAndAddsAnArea) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    SelectItem(testing::ScreenTree(w, 0), {0});
    ASSERT_TRUE(testing::Button(w, "Ttb_Add")->isEnabled());
    testing::Button(w, "Ttb_Add")->click();
    // The button opens the same menu object as the right-click, so what it hides here must be
    // shown again when the tree opens the menu; the end of the test checks that.
    QMenu* menu = w.treeCommands().PopupMenu_zone();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(Item(menu, "delMenu")->isVisible());
    EXPECT_FALSE(Item(menu, "N1_zone")->isVisible());
    EXPECT_TRUE(Item(menu, "CopyAreaWindow1")->isVisible());
    EXPECT_FALSE(Item(menu, "VCDDVD1")->isVisible());
    Item(menu, "DateTimeWindow1")->trigger();
    menu->hide();
    EXPECT_EQ(Current(w), "Date Time-1");
    // Opened from the tree again, the Delete item is back.
    menu = RightClick(w);
    EXPECT_TRUE(Item(menu, "delMenu")->isVisible());
    menu->hide();
}

TEST(MainWindowTreeSearchTest, FindStepsThroughAreasAndReportsTheEnds) {
    MainWindowHarness h(1);
    TMain& w = Started(h);
    SelectItem(testing::ScreenTree(w, 0), {0});
    // The four clicks build Program Page-1 with Text-1 and Date Time-1, then Program Page-2 with a
    // Text-1 of its own. Both hits for "Text" read the same, so the checks below tell them apart
    // by the parent's name.
    testing::Button(w, "Ttb_txt")->click();
    testing::Button(w, "Ttb_datetime")->click();
    testing::Button(w, "Ttb_program")->click();
    testing::Button(w, "Ttb_txt")->click();
    // isHidden() looks at the panel's own state, whether or not its parents are on screen.
    ASSERT_TRUE(w.treeCommands().Panel_search()->isHidden());
    testing::Button(w, "Ttb_search")->click();
    ASSERT_FALSE(w.treeCommands().Panel_search()->isHidden());
    QToolButton* next = testing::Button(w, "ToolButton_Snext");
    QToolButton* previous = testing::Button(w, "ToolButton_Spre");
    EXPECT_FALSE(previous->isEnabled());

    w.treeCommands().SearchEdit()->setText("Text");
    next->click();
    EXPECT_EQ(Current(w), "Text-1");
    EXPECT_EQ(w.Tree(0).Selected()->Parent()->text, "Program Page-1");
    EXPECT_EQ(w.playWindows().gscreenrender(0)->Selection().fselareaid, 0) << "the area is selected";
    next->click();
    EXPECT_EQ(Current(w), "Text-1");
    EXPECT_EQ(w.Tree(0).Selected()->Parent()->text, "Program Page-2");
    EXPECT_TRUE(previous->isEnabled());
    // No third match is left: the end is reported and the position stays on the second hit, which
    // is why one step back lands in Program Page-1.
    next->click();
    EXPECT_EQ(h.prompter->asked().back().text, "Search Complete!");
    EXPECT_FALSE(next->isEnabled());
    previous->click();
    EXPECT_EQ(w.Tree(0).Selected()->Parent()->text, "Program Page-1");
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());

    // A text that matches nothing gets a different message from a search that ran out of hits. The
    // search after it still finds its area, so a miss does not block the next text.
    w.treeCommands().SearchEdit()->setText("Weather");
    next->click();
    EXPECT_EQ(h.prompter->asked().back().text, "Not found!");
    w.treeCommands().SearchEdit()->setText("Date");
    next->click();
    EXPECT_EQ(Current(w), "Date Time-1");

    testing::Button(w, "Ttb_search")->click();
    EXPECT_TRUE(w.treeCommands().Panel_search()->isHidden());
}

}  // namespace
}  // namespace kav::mainwindow
