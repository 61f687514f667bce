#include "player/mainwindow/main/main_window_play_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "player/mainwindow/main/main_window.h"

namespace kav::mainwindow {

// --- buttons and menu items

void MainWindowPlayView::SetButtonEnabled(PlayButton button, bool enabled) {
    toolBar_.Button(button)->setEnabled(enabled);
}

bool MainWindowPlayView::ButtonEnabled(PlayButton button) const {
    return toolBar_.Button(button)->isEnabled();
}

void MainWindowPlayView::SetButtonVisible(PlayButton button, bool visible) {
    toolBar_.Button(button)->setVisible(visible);
}

void MainWindowPlayView::SetButtonCaption(PlayButton button, const std::string& caption) {
    toolBar_.Button(button)->setText(QString::fromStdString(caption));
}

std::string MainWindowPlayView::ButtonCaption(PlayButton button) const {
    return toolBar_.Button(button)->text().toStdString();
}

void MainWindowPlayView::SetButtonImage(PlayButton button, int32_t image) {
    toolBar_.Button(button)->setProperty("ImageIndex", image);
}

ButtonGeometry MainWindowPlayView::ButtonRect(PlayButton button) const {
    const QToolButton* b = toolBar_.Button(button);
    const QPoint topLeft = b->mapTo(&window_, QPoint(0, 0));
    return {topLeft.x(), topLeft.y(), b->width(), b->height()};
}

void MainWindowPlayView::SetMenuItemEnabled(PlayMenuItem item, bool enabled) {
    toolBar_.MenuItem(item)->setEnabled(enabled);
}

void MainWindowPlayView::RefreshMainMenuImages() {
    window_.menuBar()->update();
}

// --- screens and trees

int32_t MainWindowPlayView::CurrentScreen() const {
    return window_.CurrentScreen();
}

std::string MainWindowPlayView::ScreenName(int32_t screen) const {
    return screen >= 0 && static_cast<size_t>(screen) < settings_.screens.size()
               ? settings_.screens[static_cast<size_t>(screen)].iname
               : std::string();
}

void MainWindowPlayView::ReselectScreenRoot(int32_t screen) {
    if (screen < 0 || screen >= window_.screens().Count()) return;
    ProgramTree& tree = window_.Tree(screen);
    TreeNode* root = tree.Root();
    if (!root) return;
    kav::render::TPlayD3DRender* renderer = window_.playWindows().gscreenrender(screen);
    const int32_t shown = renderer ? renderer->Selection().fCurProjectId : -1;
    window_.SetCurrentScreen(screen);
    tree.Select(root);
    window_.RunScreenSelection(screen, *root);
    // Back from play the edit canvas shows a program again, not the bare screen: the one it showed
    // before, else the first.
    TreeNode* program = nullptr;
    for (const auto& child : root->children())
        if (child->data == shown) program = child.get();
    if (!program && root->Count() > 0) program = root->Child(0);
    if (!program) return;
    tree.Select(program);
    window_.RunScreenSelection(screen, *program);
}

void MainWindowPlayView::menu_editchange(int32_t screen, bool playing) {
    if (!window_.screens().Slot(screen)) return;
    const std::optional<PlayTreeNode> node = SelectedNode(screen);
    const QList<QAction*> items = toolBar_.editMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setEnabled(!playing && node && (node->level != 0 || i == 3));
}

void MainWindowPlayView::toolbtn_areaenable(int32_t screen, bool selectedNode) {
    window_.toolbtn_areaenable(screen, selectedNode);
}

void MainWindowPlayView::PopupSelectPlayMenu(int32_t screen, int32_t x, int32_t y) {
    window_.createselect_popumenu();
    if (QMenu* menu = window_.SelectPlayMenu(screen)) menu->popup(window_.mapToGlobal(QPoint(x, y)));
}

// --- pages, panels and the window

void MainWindowPlayView::ShowFramePage(int32_t page) {
    window_.ShowPropertyPage(page);
}

void MainWindowPlayView::SelectScreenTab(int32_t tab) {
    window_.SelectScreenTab(tab);
}

void MainWindowPlayView::SetEditorHidden(bool hidden) {
    window_.SetEditorHidden(hidden);
}

void MainWindowPlayView::KeepAbovePlayWindows(bool above) {
    window_.KeepAbovePlayWindows(above);
}

void MainWindowPlayView::MinimizeMainWindow() {
    window_.showMinimized();
}

void MainWindowPlayView::RestoreMainWindow() {
    if (window_.isMinimized()) window_.showNormal();
}

void MainWindowPlayView::SetPanelMiddleEnabled(bool enabled) {
    window_.Panel_middle()->setEnabled(enabled);
}

void MainWindowPlayView::SetHourglassCursor(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool MainWindowPlayView::Closing() const {
    return window_.bClose();
}

kav::win::Prompter& MainWindowPlayView::Prompter() {
    return window_.prompter();
}

}  // namespace kav::mainwindow
