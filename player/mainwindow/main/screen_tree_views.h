#pragma once
// The screens' tree views as mirrors of their program trees: a change of a tree redraws its view
// (each node as its look says: an urgent program in red), a selected item is read back as its node,
// and play control's questions about and changes to the trees are answered over the trees. Used on
// the GUI thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/mainwindow/main/screen_set.h"
#include "player/mainwindow/play/play_control_view.h"

class QTreeWidgetItem;

namespace kav::mainwindow {

class ScreenTreeViews {
  public:
    explicit ScreenTreeViews(ScreenSet& screens) : screens_(screens) {}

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
    bool mirroring_ = false;
};

}  // namespace kav::mainwindow
