/*
 * Shows each screen's program tree in a Qt tree widget and answers play control's questions about
 * it. The ProgramTree in the screen's slot holds the truth; Mirror() rebuilds the widget from it,
 * and the setters for texts and images change the tree first and then mirror. Items carry the
 * address of their node, which leads from a clicked item back to the tree. Views are numbered like
 * the screens, so views and slots must be added and removed together.
 */
#include "player/mainwindow/main/screen_tree_views.h"

#include <QBrush>
#include <QColor>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

#include "player/mainwindow/tree/tree_node_look.h"

namespace kav::mainwindow {

namespace {

// Holds the node's address; Qt::UserRole beside it holds the node's data value.
constexpr int kNodeRole = Qt::UserRole + 1;

PlayTreeNode ToPlayNode(const TreeNode& node) {
    PlayTreeNode out;
    out.level = node.Level();
    out.data = node.data;
    // A level 2 node takes its parent's data, a level 1 node its own, and anything else gets 0.
    out.programData =
        out.level == 2 && node.Parent() ? node.Parent()->data : (out.level == 1 ? node.data : 0);
    out.hasChildren = node.Count() > 0;
    out.text = node.text;
    return out;
}

void ShowLook(QTreeWidgetItem& item, const TreeNodeLook& look) {
    item.setText(0, QString::fromStdString(look.text));
    // Without a colour in the look, the item keeps the widget's default.
    if (look.textColour) item.setForeground(0, QBrush(QColor::fromRgb(*look.textColour)));
}

}  // namespace

QTreeWidget* ScreenTreeViews::AddView(int32_t screen, QTabWidget& tabs, const std::string& caption) {
    auto* view = new QTreeWidget;
    view->setObjectName(QString("TreeView%1").arg(screen));
    view->setProperty("Tag", screen);
    view->setHeaderHidden(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One clamped position serves both the tab and the list: with two views, screen 5 lands at 2
    // in each. The object name and Tag keep the number passed in and are not renumbered when other
    // views come or go.
    const int32_t at = std::clamp(screen, 0, static_cast<int32_t>(views_.size()));
    tabs.insertTab(at, view, QString::fromStdString(caption));
    views_.insert(views_.begin() + at, view);
    return view;
}

void ScreenTreeViews::RemoveView(int32_t screen, QTabWidget& tabs) {
    QTreeWidget* view = View(screen);
    if (!view) return;
    // removeTab() takes the page out without deleting it, so the view is deleted here, after the
    // tab and the list have let go of it.
    tabs.removeTab(tabs.indexOf(view));
    views_.erase(views_.begin() + screen);
    delete view;
}

QTreeWidget* ScreenTreeViews::View(int32_t screen) const {
    return screen >= 0 && screen < static_cast<int32_t>(views_.size()) ? views_[static_cast<size_t>(screen)]
                                                                       : nullptr;
}

int32_t ScreenTreeViews::IndexOfView(const QTreeWidget* view) const {
    const auto found = std::find(views_.begin(), views_.end(), view);
    return found == views_.end() ? -1 : static_cast<int32_t>(found - views_.begin());
}

void ScreenTreeViews::Mirror(int32_t screen) {
    ScreenSlot* slot = screens_.Slot(screen);
    QTreeWidget* view = View(screen);
    if (!slot || !view) return;
    // Clearing the widget and setting its current item can emit selection signals; the flag is up
    // meanwhile, so they can be told from a user's choice.
    mirroring_ = true;
    view->clear();
    QTreeWidgetItem* selected = nullptr;
    // A std::function rather than a plain lambda, because it calls itself for the children.
    std::function<void(const TreeNode&, QTreeWidgetItem*)> add = [&](const TreeNode& node,
                                                                     QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
        ShowLook(*item, LookOf(node));
        // The address is valid only while the node lives. After nodes are removed, the view must
        // be mirrored again before NodeOfItem() is used on its items.
        item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
        item->setData(0, Qt::UserRole, node.data);
        if (&node == slot->tree->Selected()) selected = item;
        for (const auto& child : node.children())
            add(*child, item);
        item->setExpanded(node.expanded);
    };
    for (const auto& root : slot->tree->Roots())
        add(*root, nullptr);
    if (selected) view->setCurrentItem(selected);
    mirroring_ = false;
}

TreeNode* ScreenTreeViews::NodeOfItem(QTreeWidgetItem* item) {
    // The pointer comes back exactly as Mirror() stored it, without a check that the node still
    // exists.
    return item ? reinterpret_cast<TreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

std::string ScreenTreeViews::RootText(int32_t screen) const {
    const ScreenSlot* slot = screens_.Slot(screen);
    return slot && slot->tree->Root() ? slot->tree->Root()->text : std::string();
}

void ScreenTreeViews::SetRootText(int32_t screen, const std::string& text) {
    ScreenSlot* slot = screens_.Slot(screen);
    if (!slot || !slot->tree->Root()) return;
    slot->tree->Root()->text = text;
    Mirror(screen);
}

void ScreenTreeViews::SelectRoot(int32_t screen) {
    // Changes the selection in the tree only; the widget follows at the next Mirror().
    if (ScreenSlot* slot = screens_.Slot(screen)) slot->tree->Select(slot->tree->Root());
}

void ScreenTreeViews::SelectFirstNode(int32_t screen) {
    if (ScreenSlot* slot = screens_.Slot(screen)) slot->tree->Select(slot->tree->NodeAt(0));
}

std::optional<PlayTreeNode> ScreenTreeViews::SelectedNode(int32_t screen) const {
    const ScreenSlot* slot = screens_.Slot(screen);
    if (!slot || !slot->tree->Selected()) return std::nullopt;
    return ToPlayNode(*slot->tree->Selected());
}

// Copies the root's direct children in order; an unknown screen or a tree without a root gives an
// empty list.
std::vector<PlayTreeNode> ScreenTreeViews::ProgramNodes(int32_t screen) const {
    std::vector<PlayTreeNode> nodes;
    const ScreenSlot* slot = screens_.Slot(screen);
    if (!slot || !slot->tree->Root()) return nodes;
    for (const auto& child : slot->tree->Root()->children())
        nodes.push_back(ToPlayNode(*child));
    return nodes;
}

void ScreenTreeViews::SetProgramNodeText(int32_t screen, int32_t programData, const std::string& text) {
    ScreenSlot* slot = screens_.Slot(screen);
    if (!slot) return;
    if (TreeNode* node = slot->tree->FindProgramNodeById(programData)) {
        node->text = text;
        Mirror(screen);
    }
}

void ScreenTreeViews::SetProgramNodeImage(int32_t screen, int32_t programData, int32_t image) {
    ScreenSlot* slot = screens_.Slot(screen);
    if (!slot) return;
    if (TreeNode* node = slot->tree->FindProgramNodeById(programData)) {
        node->ImageIndex = image;
        // Set alongside ImageIndex, so selecting the node doesn't change its picture.
        node->SelectedIndex = image;
        Mirror(screen);
    }
}

void ScreenTreeViews::SetTreeEnabled(int32_t screen, bool enabled) {
    ScreenSlot* slot = screens_.Slot(screen);
    if (!slot) return;
    // Enabling the tree later does not restore this selection. The slot and the view are looked up
    // separately, so the selection is cleared even if the screen has no view.
    if (!enabled) slot->tree->Select(nullptr);
    if (QTreeWidget* view = View(screen)) view->setEnabled(enabled);
}

}  // namespace kav::mainwindow
