#pragma once
// The program tree's own commands in the main window: its pop-up menu (from a right-click in a tree
// view and from the "New Program" tool button), its search panel, and the Edit commands that add,
// delete and paste programs and areas, with the tree editor that makes them. The menu's states and
// the search are the tree presenters'; this shows them and runs the chosen commands on the current
// screen. Used on the GUI thread only; the menu and the panel are owned by the window's widgets.
#include <QPoint>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/prompt.h"
#include "player/mainwindow/editing/tree_editor.h"
#include "player/mainwindow/main/screen_selection.h"
#include "player/mainwindow/main/screen_set.h"
#include "player/mainwindow/main/screen_tree_views.h"
#include "player/mainwindow/playwindows/play_windows.h"
#include "player/mainwindow/tree/tree_popup.h"
#include "player/mainwindow/tree/tree_search.h"

class QAction;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QWidget;

namespace kav::mainwindow {

class PlayControl;

// What the tree commands speak for, handed to them by the window that composes them.
struct TreeCommandParts {
    // The window: the pop-up menu's owner and the context of the commands' connections.
    QWidget& window;
    ScreenSet& screens;
    ScreenTreeViews& trees;
    PlayWindows& playWindows;
    kav::win::Prompter& prompter;
    ScreenSelection selection;
    // Play control, which the pop-up's play and urgent-program items run; null before it is made.
    std::function<PlayControl*()> playControl;
    // The edit tool bar's buttons by name; the search panel adds its two.
    std::map<std::string, QToolButton*>& buttons;
    const kav::win::Clock& clock;
};

class TreeCommands {
  public:
    // How the window runs an edit on its current screen (the edit canvas's previews stopped first,
    // the tree and the page refreshed after; nothing while playing) and gives a screen's edit view.
    struct EditRunner {
        std::function<void(const std::function<void(EditScreen&)>&)> run;
        std::function<EditScreen(int32_t)> screenOf;
    };

    explicit TreeCommands(TreeCommandParts parts) : parts_(std::move(parts)), editor_(parts_.clock) {}
    void SetEditRunner(EditRunner runner) { runner_ = std::move(runner); }

    // --- the Edit commands on the current screen
    void AddProject();
    void AddZone(int32_t kind);
    // Asks before it deletes the selected program or area.
    void Ttb_deleteClick();
    // Pastes the copied program or area, also from another screen.
    void Ttb_pasteClick();
    // Runs a tree editor command on the current screen.
    void RunEdit(const std::function<void(TreeEditor&, EditScreen&)>& command);
    TreeEditor& editor() { return editor_; }
    const TreeEditor& editor() const { return editor_; }

    // Makes the pop-up menu with its items in form order.
    void BuildMenu();
    // A right-click in `view` pops the menu up.
    void BindView(QTreeWidget* view);
    // "New Program": the menu below the button, without its Delete item.
    void Ttb_AddClick();
    // Sets the pop-up items for the selected node (the menu's aboutToShow runs it).
    void PopupMenu_zonePopup();
    QMenu* PopupMenu_zone() const { return PopupMenu_zone_; }

    // The search panel under `parent`, hidden until "Find" shows it.
    QWidget* BuildSearchPanel(QWidget* parent);
    // "Find" shows or hides the search panel; the panel's two buttons step through the matches.
    void Ttb_searchClick();
    void ToolButton_SnextClick();
    void ToolButton_SpreClick();
    QWidget* Panel_search() const { return Panel_search_; }
    QLineEdit* SearchEdit() const { return Edit1_; }

  private:
    void PopupZoneMenuAt(QPoint globalPos, bool fromAddButton);
    void RunZoneCommand(const ZoneMenuItem& item);
    void RefreshSearchButtons();
    void ShowSearchStep(const SearchStep& step);
    // The current screen's slot; null for none.
    ScreenSlot* CurrentSlot();
    bool Playing() const;

    TreeCommandParts parts_;
    TreeEditor editor_;
    EditRunner runner_;
    TreeSearch search_;
    QMenu* PopupMenu_zone_ = nullptr;
    std::vector<QAction*> zoneActions_;  // the pop-up's items in form order
    bool addclickbool_ = false;          // the pop-up was opened by the "New Program" button
    QWidget* Panel_search_ = nullptr;
    QLineEdit* Edit1_ = nullptr;
};

}  // namespace kav::mainwindow
