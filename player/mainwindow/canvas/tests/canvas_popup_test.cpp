/*
 * Builds a real QMenu from the canvas's own item list, after updatepopupmenu has set its states,
 * and checks the resulting actions by position.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "player/mainwindow/canvas/canvas_popup.h"

namespace kav::mainwindow {
namespace {

using kav::render::canvas::CanvasMenuItem;

TEST(CanvasPopupMenu, ItemsBecomeActionsWithIdsStatesAndSubmenus) {
    auto items = kav::render::canvas::createpopupmenu();
    kav::render::canvas::updatepopupmenu(items, {0, 1, 3840, 1080, 1920, 1080, true});
    QMenu menu;
    BuildCanvasMenu(menu, items);
    const QList<QAction*> actions = menu.actions();
    // Separators are actions too and count towards the 9 and the positions below. The check stops
    // the test here on a mismatch, as the indexes up to 8 would otherwise run past the end.
    ASSERT_EQ(actions.size(), 9);
    ASSERT_NE(actions[2]->menu(), nullptr);
    EXPECT_FALSE(actions[2]->isEnabled());  // "Display size" greyed at program level
    EXPECT_EQ(actions[2]->menu()->actions().size(), 11);
    EXPECT_TRUE(actions[2]->menu()->actions()[1]->isSeparator());
    EXPECT_EQ(actions[2]->menu()->actions()[0]->data().toInt(), 3001);
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[6]->data().toInt(), 6006);
    EXPECT_TRUE(actions[6]->isEnabled());
    // BuildCanvasMenu makes just the checked items checkable, so this also shows that the flag was
    // set in time.
    EXPECT_TRUE(actions[6]->isChecked());
    EXPECT_EQ(actions[8]->data().toInt(), 1000);
    EXPECT_EQ(actions[8]->text(), QStringLiteral("Control panel"));
}

}  // namespace
}  // namespace kav::mainwindow
