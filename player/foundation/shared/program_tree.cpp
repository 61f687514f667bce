/*
 * Keeps each node's number in an item data role and rewrites it from the node's position. The
 * stored numbers do not follow changes to the tree by themselves; the caller renumbers after
 * adding, removing or moving nodes.
 */
#include "player/foundation/shared/program_tree.h"

namespace kav::foundation {

int NodeNumber(const QStandardItem& node) {
    return node.data(kNodeNumberRole).toInt();
}

void SetNodeNumber(QStandardItem& node, int number) {
    node.setData(number, kNodeNumberRole);
}

QStandardItem* FindProgramNodeById(const QStandardItemModel& tree, int id) {
    // A node without a stored number reads as 0, so 0 must not match.
    if (id == 0) return nullptr;
    for (int row = 0; row < tree.rowCount(); ++row) {
        QStandardItem* node = tree.item(row);
        if (node != nullptr && NodeNumber(*node) == id) return node;
    }
    return nullptr;
}

void RenumberChildNodes(QStandardItem& programNode) {
    for (int row = 0; row < programNode.rowCount(); ++row) {
        if (QStandardItem* child = programNode.child(row)) SetNodeNumber(*child, row + 1);
    }
}

void RenumberFollowingNodes(const QStandardItem& node, int index) {
    // The top-level node that holds `node` (itself when it is a program node).
    const QStandardItem* top = &node;
    while (top->parent() != nullptr)
        top = top->parent();
    QStandardItemModel* tree = top->model();
    // A node outside a model has no following nodes.
    if (tree == nullptr) return;
    int number = index;
    for (int row = top->row() + 1; row < tree->rowCount(); ++row) {
        // Only existing items use up a number: with index 3 the next nodes get 4, 5 and so on.
        if (QStandardItem* next = tree->item(row)) SetNodeNumber(*next, ++number);
    }
}

}  // namespace kav::foundation
