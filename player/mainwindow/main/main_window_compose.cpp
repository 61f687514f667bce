// How the main window composes its adapters: each is handed the widgets, collaborators and window
// commands it speaks for, and none reaches back into the window.
#include "player/mainwindow/main/main_window.h"

namespace kav::mainwindow {

// Hands the play view, project and tree command adapters their collaborators as bundles of members
// and callbacks. Each Make method takes its own SelectionCommands, so all three select screens,
// tabs and pages through the same window methods. The callbacks capture this, so none may be
// called once the window is gone. prompter_ must be set before a Make method runs, since it is
// dereferenced at once.
ScreenSelection TMain::SelectionCommands() {
    return {
        .current = [this] { return CurrentScreen(); },
        .setCurrent = [this](int32_t screen) { SetCurrentScreen(screen); },
        .show = [this](int32_t screen, TreeNode& node) { RunScreenSelection(screen, node); },
        .selectTab = [this](int32_t tab) { SelectScreenTab(tab); },
        .showPage = [this](int32_t page) { ShowPropertyPage(page); },
    };
}

PlayViewParts TMain::MakePlayViewParts() {
    return {
        .window = *this,
        .screens = screens_,
        .trees = treeViews_,
        .playWindows = playWindows_,
        .toolBar = playToolBar_,
        .settings = settings_,
        .prompter = *prompter_,
        .selection = SelectionCommands(),
        .setEditorHidden = [this](bool hidden) { SetEditorHidden(hidden); },
        .keepAbovePlayWindows = [this](bool above) { KeepAbovePlayWindows(above); },
        .enableAreaButtons = [this](int32_t screen,
                                    bool selectedNode) { toolbtn_areaenable(screen, selectedNode); },
        .selectPlayMenu =
            [this](int32_t screen) {
                // Runs ahead of SelectPlayMenu at each request, so the selection follows what it
                // has just set up.
                createselect_popumenu();
                return SelectPlayMenu(screen);
            },
        .closing = [this] { return bClose_; },
    };
}

// The project is passed as a getter, not as a pointer taken now: it yields whatever project_ holds
// at the time of the call, and null while it holds none. MakeTreeCommandParts does the same with
// playControl_.
ProjectUiParts TMain::MakeProjectUiParts() {
    return {
        .window = *this,
        .questions = services_.questions,
        .prompter = *prompter_,
        .selection = SelectionCommands(),
        .project = [this] { return project_.get(); },
    };
}

TreeCommandParts TMain::MakeTreeCommandParts() {
    return {
        .window = *this,
        .screens = screens_,
        .trees = treeViews_,
        .playWindows = playWindows_,
        .prompter = *prompter_,
        .selection = SelectionCommands(),
        .playControl = [this] { return playControl_.get(); },
        .buttons = buttons_,
        .clock = clock_,
    };
}

}  // namespace kav::mainwindow
