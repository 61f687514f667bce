/*
 * Keeps the screen, program and area nodes in nested lists of owning pointers, with raw links back
 * to the parent and the tree. Lookups and renumbering share one depth-first walk, so tree-order
 * indexes agree between them. Methods that add, remove or move nodes raise the shape counter and
 * then report through Changed, which calls the listener at once or holds the report until the
 * outermost EndUpdate. Node pointers handed out stay valid until that node, an ancestor or the
 * whole tree is deleted.
 */
#include "player/mainwindow/tree/program_tree.h"

#include <algorithm>
#include <array>

namespace kav::mainwindow {

namespace {

// Depth-first walk in tree order; `visit` returns false to stop.
template <typename Visit>
bool Walk(const std::vector<std::unique_ptr<TreeNode>>& nodes, Visit& visit) {
    // A node is visited before its children. A false from the visitor passes up through every
    // recursion level, so it ends the whole walk and not just the current branch.
    for (const auto& node : nodes) {
        if (!visit(*node)) return false;
        if (!Walk(node->children(), visit)) return false;
    }
    return true;
}

}  // namespace

int TreeNode::Level() const {
    int level = 0;
    for (const TreeNode* p = parent_; p != nullptr; p = p->parent_)
        ++level;
    return level;
}

int TreeNode::Index() const {
    // A root has no parent to ask, so its siblings come from the tree's own list.
    const auto& siblings = parent_ != nullptr ? parent_->children_ : tree_->Roots();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

TreeNode* TreeNode::Child(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

TreeNode* ProgramTree::Place(TreeNode* parent, int index, std::string text, int32_t data, int32_t image,
                             int32_t selectedImage, int32_t state) {
    auto node = std::make_unique<TreeNode>();
    node->text = std::move(text);
    node->data = data;
    node->ImageIndex = image;
    node->SelectedIndex = selectedImage;
    node->StateIndex = state;
    // Both links are set before the node joins a list, because Level, Index and Contains depend on
    // them.
    node->parent_ = parent;
    node->tree_ = this;
    auto& list = parent != nullptr ? parent->children_ : roots_;
    // An out-of-range index is accepted: with three children, -1 inserts first and 99 appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    // The raw pointer is taken before the move below empties `node`. It stays good when the list
    // reallocates, since only the owning pointers move.
    TreeNode* added = node.get();
    list.insert(list.begin() + index, std::move(node));
    ++shape_;
    Changed();
    return added;
}

TreeNode* ProgramTree::AddRoot(std::string text, int32_t image, int32_t selectedImage, int32_t state) {
    return Place(nullptr, static_cast<int>(roots_.size()), std::move(text), 0, image, selectedImage, state);
}

TreeNode* ProgramTree::AddChild(TreeNode& parent, std::string text, int32_t data, int32_t image,
                                int32_t selectedImage, int32_t state) {
    return Place(&parent, parent.Count(), std::move(text), data, image, selectedImage, state);
}

TreeNode* ProgramTree::InsertChild(TreeNode& parent, int index, std::string text, int32_t data, int32_t image,
                                   int32_t selectedImage, int32_t state) {
    return Place(&parent, index, std::move(text), data, image, selectedImage, state);
}

bool ProgramTree::Contains(const TreeNode* node) const {
    // Compares the stored tree link without searching, so the pointer must refer to a node that
    // still exists.
    return node != nullptr && node->tree_ == this;
}

void ProgramTree::Delete(TreeNode* node) {
    if (!Contains(node)) return;
    // Climbs from the selection to its root. Meeting `node` on the way means the selection is
    // about to be destroyed with it, so it is cleared before the erase.
    for (const TreeNode* p = selected_; p != nullptr; p = p->parent_) {
        if (p == node) {
            selected_ = nullptr;
            break;
        }
    }
    auto& list = node->parent_ != nullptr ? node->parent_->children_ : roots_;
    // Frees the node and its whole subtree, so the caller's pointer is no longer usable after
    // this.
    std::erase_if(list, [node](const std::unique_ptr<TreeNode>& n) { return n.get() == node; });
    ++shape_;
    Changed();
}

void ProgramTree::MoveChild(TreeNode& parent, int from, int to) {
    auto& list = parent.children_;
    if (list.empty()) return;
    const int last = static_cast<int>(list.size()) - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, 0, last);
    if (from == to) return;
    auto node = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    // `to` is the position after removal: moving 0 to 2 in A B C D gives B C A D. The list is one
    // shorter here, so the last position means appending.
    list.insert(list.begin() + to, std::move(node));
    ++shape_;
    Changed();
}

void ProgramTree::Clear() {
    // Cleared before the nodes are destroyed, so the selection doesn't point to a freed one.
    selected_ = nullptr;
    roots_.clear();
    ++shape_;
    Changed();
}

int ProgramTree::Count() const {
    int count = 0;
    auto visit = [&count](const TreeNode&) {
        ++count;
        return true;
    };
    Walk(roots_, visit);
    return count;
}

TreeNode* ProgramTree::NodeAt(int index) const {
    if (index < 0) return nullptr;
    const TreeNode* found = nullptr;
    int at = 0;
    auto visit = [&](const TreeNode& node) {
        // Compares first and counts afterwards, so the first root has index 0. An index past the
        // last node leaves `found` null.
        if (at++ == index) {
            found = &node;
            return false;
        }
        return true;
    };
    Walk(roots_, visit);
    return const_cast<TreeNode*>(found);
}

int ProgramTree::AbsoluteIndex(const TreeNode* node) const {
    if (!Contains(node)) return -1;
    int at = 0;
    int found = -1;
    auto visit = [&](const TreeNode& n) {
        if (&n == node) {
            found = at;
            return false;
        }
        // Counts only the nodes visited before the wanted one, which makes this the inverse of
        // NodeAt.
        ++at;
        return true;
    };
    Walk(roots_, visit);
    return found;
}

void ProgramTree::Select(TreeNode* node) {
    if (node != nullptr && !Contains(node)) return;
    // Selecting the current node again reports nothing, so a listener that echoes the selection
    // back causes no further call.
    if (selected_ == node) return;
    selected_ = node;
    Changed();
}

void ProgramTree::FullExpand() {
    auto visit = [](const TreeNode& node) {
        // The walk hands out const references, but the nodes are created non-const in Place, so
        // the cast may write to them.
        const_cast<TreeNode&>(node).expanded = true;
        return true;
    };
    Walk(roots_, visit);
    Changed();
}

TreeNode* ProgramTree::FindProgramNodeById(int32_t id) const {
    if (id == 0) return nullptr;
    const TreeNode* found = nullptr;
    auto visit = [&](const TreeNode& node) {
        // If several programs carry the same number, the first in tree order is returned.
        if (node.Level() == 1 && node.data == id) {
            found = &node;
            return false;
        }
        return true;
    };
    Walk(roots_, visit);
    return const_cast<TreeNode*>(found);
}

void ProgramTree::RenumberChildNodes(TreeNode& node) {
    int32_t position = 0;
    for (const auto& child : node.children_) {
        ++position;
        // Siblings share one level, so either all children are renumbered or, when `node` isn't a
        // program, none.
        if (child->Level() == 2) child->data = position;
    }
    Changed();
}

void ProgramTree::RenumberFollowingNodes(const TreeNode& node, int32_t n) {
    bool after = false;
    auto visit = [&](const TreeNode& current) {
        // Tested before `after` is set, so `node` keeps its own number. With programs P1, P2, P3,
        // passing P2 and 2 gives P3 the number 3; passing the first root and 0 numbers its
        // programs from 1.
        if (after && current.Level() == 1) const_cast<TreeNode&>(current).data = ++n;
        if (&current == &node) after = true;
        return true;
    };
    Walk(roots_, visit);
    Changed();
}

void ProgramTree::BeginUpdate() {
    ++updateDepth_;
}

void ProgramTree::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the depth can't go negative.
    if (updateDepth_ == 0) return;
    if (--updateDepth_ == 0 && pending_) {
        // Cleared before the call, so changes the listener makes in its own update block are
        // recorded afresh.
        pending_ = false;
        if (onChanged) onChanged();
    }
}

void ProgramTree::Changed() {
    if (updateDepth_ > 0) {
        pending_ = true;
        return;
    }
    if (onChanged) onChanged();
}

int32_t TrailingNodeNumber(std::string_view text) {
    size_t digits = 0;
    // Reads backwards from the end and stops after four digits, so the value is at most 9999:
    // "Program 12345" gives 2345 and "A007" gives 7.
    while (digits < 4 && digits < text.size() && text[text.size() - 1 - digits] >= '0' &&
           text[text.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0) return -1;
    int32_t value = 0;
    for (char c : text.substr(text.size() - digits))
        value = value * 10 + (c - '0');
    return value;
}

int32_t getprogramid(const ProgramTree& tree) {
    const TreeNode* root = tree.Root();
    if (root == nullptr || root->Count() == 0) return 1;
    // Indexed directly by number, hence 10000 entries for 1 to 9999; entry 0 is unused.
    std::array<bool, 10000> taken{};
    for (const auto& child : root->children()) {
        std::string_view text = child->text;
        // Without the cut, "News 12-[3]" would end in a bracket and yield no number; cut at the
        // last mark, it yields 12.
        if (const size_t mark = text.rfind("-["); mark != std::string_view::npos) text = text.substr(0, mark);
        const int32_t number = TrailingNodeNumber(text);
        if (number >= 1 && number <= 9999) taken[static_cast<size_t>(number)] = true;
    }
    // Gaps are filled first: with 1, 2 and 4 taken, the result is 3.
    for (int32_t n = 1; n <= 9999; ++n) {
        if (!taken[static_cast<size_t>(n)]) return n;
    }
    return 1;
}

}  // namespace kav::mainwindow
