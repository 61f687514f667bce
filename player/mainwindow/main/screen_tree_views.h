#pragma once
// The screens' tree views as mirrors of their program trees: one view a screen, made as a page of
// the screen tabs and removed with its screen; a change of a tree redraws its view (each node as its
// look says: an urgent program in red), a selected item is read back as its node, and play
// control's questions about and changes to the trees are answered over the trees. Used on the GUI
// thread only; the views are owned by the tab widget, which they are pages of.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/mainwindow/main/screen_set.h"
#include "player/mainwindow/play/play_control_view.h"

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kav::mainwindow {

class ScreenTreeViews {
  public:
    explicit ScreenTreeViews(ScreenSet& screens) : screens_(screens) {}

    // Makes screen `screen`'s view as the tab page at `screen` of `tabs` (the views after it move
    // up) and gives it.
    QTreeWidget* AddView(int32_t screen, QTabWidget& tabs, const std::string& caption);
    // Removes screen `screen`'s view and its tab.
    void RemoveView(int32_t screen, QTabWidget& tabs);
    // The screen's view; nullptr for none.
    QTreeWidget* View(int32_t screen) const;
    // The screen whose view that is; -1 for none.
    int32_t IndexOfView(const QTreeWidget* view) const;
    const std::vector<QTreeWidget*>& Views() const { return views_; }

    // Redraws the screen's view from its tree, the tree's selection included.
    void Mirror(int32_t screen);
    // A redraw is under way: the view's selection signals come from it, not from the user.
    bool Mirroring() const { return mirroring_; }
    // The tree node an item of a view mirrors; nullptr for none.
    static TreeNode* NodeOfItem(QTreeWidgetItem* item);

    std::string RootText(int32_t screen) const;
    void SetRootText(int32_t screen, const std::string& text);
    void SelectRoot(int32_t screen);
    void SelectFirstNode(int32_t screen);
    std::optional<PlayTreeNode> SelectedNode(int32_t screen) const;
    std::vector<PlayTreeNode> ProgramNodes(int32_t screen) const;
    void SetProgramNodeText(int32_t screen, int32_t programData, const std::string& text);
    void SetProgramNodeImage(int32_t screen, int32_t programData, int32_t image);
    void SetTreeEnabled(int32_t screen, bool enabled);

  private:
    ScreenSet& screens_;
    // By screen.
    std::vector<QTreeWidget*> views_;
    bool mirroring_ = false;
};

}  // namespace kav::mainwindow
