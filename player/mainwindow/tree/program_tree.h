#pragma once
// The program tree of one LED screen as plain data: the screen at the root (level 0), its program
// pages below it (level 1) and the play areas of each program below the program (level 2). Each node
// carries its text, a 32-bit data number (the 1-based position of its program or area in the
// renderer's lists), its image, selected-image and state indexes and its children. A Qt tree view
// mirrors it through onChanged.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kav::mainwindow {

// Node images and state indexes of the tree.
inline constexpr int32_t kScreenImage = 18;
inline constexpr int32_t kProgramImage = 0;
inline constexpr int32_t kUrgentProgramImage = 27;
inline constexpr int32_t kScreenState = 100;
inline constexpr int32_t kProgramState = 101;
// An area's image is its kind code and its state 100 + the kind code.
inline constexpr int32_t kAreaStateBase = 100;

class ProgramTree;

class TreeNode {
  public:
    std::string text;
    int32_t data = 0;
    int32_t ImageIndex = -1;
    int32_t SelectedIndex = -1;
    int32_t StateIndex = -1;
    bool expanded = false;

    TreeNode* Parent() const { return parent_; }
    // 0 for a root, 1 for its children, and so on.
    int Level() const;
    // Position among its siblings (among the roots for a root).
    int Index() const;
    const std::vector<std::unique_ptr<TreeNode>>& children() const { return children_; }
    int Count() const { return static_cast<int>(children_.size()); }
    TreeNode* Child(int index) const;

  private:
    friend class ProgramTree;
    TreeNode* parent_ = nullptr;
    ProgramTree* tree_ = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children_;
};

class ProgramTree {
  public:
    ProgramTree() = default;
    ProgramTree(const ProgramTree&) = delete;
    ProgramTree& operator=(const ProgramTree&) = delete;

    // Adds a root node (the screen) after the existing roots.
    TreeNode* AddRoot(std::string text, int32_t image, int32_t selectedImage, int32_t state);
    // Adds a node as the last child of `parent`.
    TreeNode* AddChild(TreeNode& parent, std::string text, int32_t data, int32_t image, int32_t selectedImage,
                       int32_t state);
    // Adds a node as child number `index` of `parent` (clamped to the children).
    TreeNode* InsertChild(TreeNode& parent, int index, std::string text, int32_t data, int32_t image,
                          int32_t selectedImage, int32_t state);
    // Deletes the node with its children; the selection falls back to none when it was inside.
    void Delete(TreeNode* node);
    // Moves child `from` of `parent` to position `to` (both clamped).
    void MoveChild(TreeNode& parent, int from, int to);
    // Deletes every node.
    void Clear();

    const std::vector<std::unique_ptr<TreeNode>>& Roots() const { return roots_; }
    // The first root, or nullptr when the tree is empty.
    TreeNode* Root() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    // Number of nodes of the whole tree.
    int Count() const;
    // The node at `index` in tree order (a node, then its children, depth first), or nullptr.
    TreeNode* NodeAt(int index) const;
    // The tree-order index of `node`, or -1 when it is not in this tree.
    int AbsoluteIndex(const TreeNode* node) const;

    TreeNode* Selected() const { return selected_; }
    // Selects `node` (nullptr: none). A node of another tree is ignored.
    void Select(TreeNode* node);
    // Expands every node (FullExpand of the tree view).
    void FullExpand();

    // The level-1 node whose data equals `id`; nullptr for id 0 or when no program node has it.
    TreeNode* FindProgramNodeById(int32_t id) const;
    // Gives every child of `node` that is at level 2 its 1-based position among the children as data.
    void RenumberChildNodes(TreeNode& node);
    // Walks the tree in order after `node` and gives every level-1 node the data n+1, n+2, ...
    void RenumberFollowingNodes(const TreeNode& node, int32_t n);

    // Counts the changes of the tree's shape: nodes added, deleted or moved, the tree cleared. Tree-order
    // positions taken before stay valid while it is unchanged.
    uint64_t ShapeChanges() const { return shape_; }

    // Changes made between BeginUpdate and EndUpdate are reported once, at the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // Called after every change of nodes, selection or expansion.
    std::function<void()> onChanged;

  private:
    TreeNode* Place(TreeNode* parent, int index, std::string text, int32_t data, int32_t image,
                    int32_t selectedImage, int32_t state);
    void Changed();
    bool Contains(const TreeNode* node) const;

    std::vector<std::unique_ptr<TreeNode>> roots_;
    TreeNode* selected_ = nullptr;
    int updateDepth_ = 0;
    uint64_t shape_ = 0;
    bool pending_ = false;
};

// The trailing number of a node text: the run of trailing decimal digits, at most the last 4;
// -1 when the text does not end in a digit.
int32_t TrailingNodeNumber(std::string_view text);

// The number for a new program name: the smallest number from 1 to 9999 that no child of the first
// root carries as its trailing number (an urgent mark "-[...]" cut off first); 1 when the tree has no
// programs or all numbers are taken.
int32_t getprogramid(const ProgramTree& tree);

}  // namespace kav::mainwindow
