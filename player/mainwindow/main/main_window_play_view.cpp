/*
 * Carries out what play control asks of the main window by passing each request to the widgets and
 * callbacks held in parts_. Button, menu and window requests go straight to Qt objects, while
 * screen and page changes go through the selection callbacks, so that they take the window's own
 * route. Little is decided here: the exceptions are which program returns to the canvas after play
 * and which Edit items are usable. The parts are used by reference and have to stay alive as long
 * as this view.
 */
#include "player/mainwindow/main/main_window_play_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <QMainWindow>

#include "player/render/renderer/play_d3d_render.h"

namespace kav::mainwindow {

// --- buttons and menu items

void MainWindowPlayView::SetButtonEnabled(PlayButton button, bool enabled) {
    parts_.toolBar.Button(button)->setEnabled(enabled);
}

bool MainWindowPlayView::ButtonEnabled(PlayButton button) const {
    return parts_.toolBar.Button(button)->isEnabled();
}

void MainWindowPlayView::SetButtonVisible(PlayButton button, bool visible) {
    parts_.toolBar.Button(button)->setVisible(visible);
}

void MainWindowPlayView::SetButtonCaption(PlayButton button, const std::string& caption) {
    parts_.toolBar.Button(button)->setText(QString::fromStdString(caption));
}

std::string MainWindowPlayView::ButtonCaption(PlayButton button) const {
    return parts_.toolBar.Button(button)->text().toStdString();
}

void MainWindowPlayView::SetButtonImage(PlayButton button, int32_t image) {
    parts_.toolBar.Button(button)->setProperty("ImageIndex", image);
}

ButtonGeometry MainWindowPlayView::ButtonRect(PlayButton button) const {
    const QToolButton* b = parts_.toolBar.Button(button);
    // The position is relative to the main window, not to the button's parent. PopupSelectPlayMenu
    // maps from the same window coordinates, so a point taken from this result can be passed to
    // it.
    const QPoint topLeft = b->mapTo(&parts_.window, QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), b->width(), b->height()};
}

void MainWindowPlayView::SetMenuItemEnabled(PlayMenuItem item, bool enabled) {
    parts_.toolBar.MenuItem(item)->setEnabled(enabled);
}

void MainWindowPlayView::RefreshMainMenuImages() {
    parts_.window.menuBar()->update();
}

// --- screens and trees

int32_t MainWindowPlayView::CurrentScreen() const {
    return parts_.selection.current();
}

std::string MainWindowPlayView::ScreenName(int32_t screen) const {
    // An index outside the settings list gives an empty name rather than an error.
    return screen >= 0 && static_cast<size_t>(screen) < parts_.settings.screens.size()
               ? parts_.settings.screens[static_cast<size_t>(screen)].iname
               : std::string();
}

void MainWindowPlayView::ReselectScreenRoot(int32_t screen) {
    ScreenSlot* slot = parts_.screens.Slot(screen);
    if (!slot) return;
    ProgramTree& tree = *slot->tree;
    TreeNode* root = tree.Root();
    if (!root) return;
    kav::render::TPlayD3DRender* renderer = parts_.playWindows.gscreenrender(screen);
    // The shown program is read before the root is selected, since selecting the root may change
    // what the renderer records as current. Without a renderer, -1 is used.
    const int32_t shown = renderer ? renderer->Selection().fCurProjectId : -1;
    parts_.selection.setCurrent(screen);
    tree.Select(root);
    parts_.selection.show(screen, *root);
    // Back from play the edit canvas shows a program again, not the bare screen: the one it showed
    // before, else the first.
    TreeNode* program = nullptr;
    for (const auto& child : root->children())
        if (child->data == shown) program = child.get();
    // The earlier program may be gone or never have been set; a root without programs simply stays
    // selected.
    if (!program && root->Count() > 0) program = root->Child(0);
    if (!program) return;
    tree.Select(program);
    parts_.selection.show(screen, *program);
}

// With a root selected and no play, only the item at position 3 is enabled; on a deeper node all
// are. During play, or with no node selected, all are disabled. The position follows the order in
// which BuildEditMenu adds its items.
void MainWindowPlayView::menu_editchange(int32_t screen, bool playing) {
    if (!parts_.screens.Slot(screen)) return;
    const std::optional<PlayTreeNode> node = SelectedNode(screen);
    const QList<QAction*> items = parts_.toolBar.editMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setEnabled(!playing && node && (node->level != 0 || i == 3));
}

void MainWindowPlayView::toolbtn_areaenable(int32_t screen, bool selectedNode) {
    parts_.enableAreaButtons(screen, selectedNode);
}

void MainWindowPlayView::PopupSelectPlayMenu(int32_t screen, int32_t x, int32_t y) {
    if (QMenu* menu = parts_.selectPlayMenu(screen)) menu->popup(parts_.window.mapToGlobal(QPoint(x, y)));
}

// --- pages, panels and the window

void MainWindowPlayView::ShowFramePage(int32_t page) {
    parts_.selection.showPage(page);
}

void MainWindowPlayView::SelectScreenTab(int32_t tab) {
    parts_.selection.selectTab(tab);
}

void MainWindowPlayView::SetEditorHidden(bool hidden) {
    parts_.setEditorHidden(hidden);
}

void MainWindowPlayView::KeepAbovePlayWindows(bool above) {
    parts_.keepAbovePlayWindows(above);
}

void MainWindowPlayView::MinimizeMainWindow() {
    parts_.window.showMinimized();
}

void MainWindowPlayView::RestoreMainWindow() {
    // showNormal would also shrink a maximized window, so it is called only for a minimized one.
    if (parts_.window.isMinimized()) parts_.window.showNormal();
}

void MainWindowPlayView::SetPanelMiddleEnabled(bool enabled) {
    parts_.toolBar.editorPanel->setEnabled(enabled);
}

// Qt keeps override cursors on a stack, so each call with true needs one matching call with false;
// two calls with true and one with false leave the wait cursor showing.
void MainWindowPlayView::SetHourglassCursor(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool MainWindowPlayView::Closing() const {
    return parts_.closing();
}

kav::win::Prompter& MainWindowPlayView::Prompter() {
    return parts_.prompter;
}

}  // namespace kav::mainwindow
