#pragma once
// The numbering kept in the nodes of the program tree: programs are the top-level nodes (numbered
// from 1 in tree order) and their areas the second-level nodes (numbered from 1 within their program).
#include <QStandardItemModel>

namespace kav::foundation {

// The item data role that holds a node's number.
inline constexpr int kNodeNumberRole = Qt::UserRole + 1;

int NodeNumber(const QStandardItem& node);
void SetNodeNumber(QStandardItem& node, int number);

// The first program node, in tree order, whose number is `id`; nullptr for id 0 or when none has it.
QStandardItem* FindProgramNodeById(const QStandardItemModel& tree, int id);
// Gives each area node of the program its 1-based position among the program's children.
void RenumberChildNodes(QStandardItem& programNode);
// Gives the program nodes that follow `node` in tree order the numbers index + 1, index + 2, ...
void RenumberFollowingNodes(const QStandardItem& node, int index);

}  // namespace kav::foundation
