#pragma once
// The program tree's own commands in the main window: its pop-up menu (from a right-click in a tree
// view and from the "New Program" tool button) and its search panel. The menu's states and the
// search are the tree presenters'; this shows them and runs the chosen commands on the current
// screen. Used on the GUI thread only; the menu and the panel are owned by the window's widgets.
#include <QPoint>
#include <QToolButton>

#include <map>
#include <string>
#include <vector>

#include "player/mainwindow/tree/tree_popup.h"
#include "player/mainwindow/tree/tree_search.h"

class QAction;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QWidget;

namespace kav::mainwindow {

class TMain;

class TreeCommands {
  public:
    // The search panel's buttons join the window's `buttons` by name.
    TreeCommands(TMain& window, std::map<std::string, QToolButton*>& buttons)
        : window_(window), buttons_(buttons) {}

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

    TMain& window_;
    std::map<std::string, QToolButton*>& buttons_;
    TreeSearch search_;
    QMenu* PopupMenu_zone_ = nullptr;
    std::vector<QAction*> zoneActions_;  // the pop-up's items in form order
    bool addclickbool_ = false;          // the pop-up was opened by the "New Program" button
    QWidget* Panel_search_ = nullptr;
    QLineEdit* Edit1_ = nullptr;
};

}  // namespace kav::mainwindow
