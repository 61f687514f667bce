// The main window's menu state: the File, Setup and Tools items follow play, a main-menu pop-up
// refreshes its items, and the property-frame stack shows a page.
#include <QAction>
#include <QMenu>
#include <QStackedWidget>

#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/main_window_controls.h"

namespace kav::mainwindow {

// Items are found by object name, and a name with no item is skipped, so a renamed item would
// silently stop following play.
void TMain::menu_Filechange(bool play) {
    for (const char* name : {"N1", "O2", "Import1", "N57", "EXport1"})
        if (QAction* item = MenuItem(name)) item->setEnabled(!play);
}

void TMain::menu_Setupchange(bool play) {
    for (const char* name : {"ScreenSet", "Videoprocessor1", "S2", "ForgoundBackgroudPlay1", "U1"})
        if (QAction* item = MenuItem(name)) item->setEnabled(!play);
}

// Unlike the two methods above, this one covers the whole menu, so newly added Tools items are
// included. T1 must exist and have a menu.
void TMain::menu_Toolschange(bool play) {
    for (QAction* item : MenuItem("T1")->menu()->actions())
        item->setEnabled(!play);
}

void TMain::m1Click() {
    controls_->tools->StartCompanion("plazor");
}

// Refreshes a menu's items as it opens, from the play state at that moment. While all screens
// play, nothing is touched, and an unknown name does not replace currentMenu_.
void TMain::OnMenuSelect(const std::string& name) {
    const PlayState& state = playControl_->state();
    if (state.allScreens) return;
    QAction* item = MenuItem(name);
    if (!item) return;
    currentMenu_ = name;
    if (name == "E2") {
        playView_.menu_editchange(CurrentScreen(), false);
    } else if (name == "F1") {
        menu_Filechange(state.playing);
    } else if (name == "O1") {
        menu_Setupchange(state.playing);
    } else if (name == "T1") {
        menu_Toolschange(state.playing);
    }
}

void TMain::ShowPropertyPage(int page) {
    // A page outside the stack, or no stack yet, leaves the shown page unchanged.
    if (RzPC_FrameAll_ && page >= 0 && page < RzPC_FrameAll_->count()) RzPC_FrameAll_->setCurrentIndex(page);
}

}  // namespace kav::mainwindow
