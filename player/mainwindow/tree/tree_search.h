#pragma once
// The search of the current screen's program tree ("Find"), without widgets: the paths of the tree's
// nodes in tree order, the positions of the nodes whose own text holds the search text, the match
// last shown, and the state of the "Search Next" and "Search Previous" buttons. The screen node never
// matches. The lists are rebuilt at the next "Search Next" after the text changed or the tree took
// another shape (nodes added, deleted or moved, another project, another screen's tree).
#include <cstdint>
#include <string>
#include <vector>

namespace kav::mainwindow {

class ProgramTree;
class TreeNode;

// The path of every node from `node` on (it and its following siblings, each followed by its
// children): the parent path, a backslash and the node's text; just the text at the top.
void CollectNodePaths(const std::string& prefix, const TreeNode& node, std::vector<std::string>& list);

enum class SearchOutcome {
    None,      // nothing to do (empty search text, or no match before the first)
    Selected,  // `node` is the match to select
    NotFound,  // no node holds the text: "Not found!"
    Complete,  // past the last match: "Search Complete!"
};

struct SearchStep {
    SearchOutcome outcome = SearchOutcome::None;
    TreeNode* node = nullptr;
};

class TreeSearch {
  public:
    // The panel was opened: no lists, no match shown, "Search Next" on, "Search Previous" off.
    void Open();
    // The search text changed (Edit1Change).
    void TextChanged();
    // "Search Next" and "Search Previous" for `text` over `tree`.
    SearchStep Next(const ProgramTree& tree, const std::string& text);
    SearchStep Previous(const ProgramTree& tree, const std::string& text);
    // The lists must be rebuilt before the next search.
    void Invalidate() { searchchange_ = true; }

    bool NextEnabled() const { return nextEnabled_; }
    bool PreviousEnabled() const { return previousEnabled_; }
    int32_t searchindex() const { return searchindex_; }
    const std::vector<std::string>& searchstlist() const { return searchstlist_; }
    // Tree-order positions of the matching nodes, ascending.
    const std::vector<int>& searchvaluelist() const { return searchvaluelist_; }

  private:
    void Rebuild(const ProgramTree& tree, const std::string& text);
    bool Stale(const ProgramTree& tree, const std::string& text) const;

    std::vector<std::string> searchstlist_;
    std::vector<int> searchvaluelist_;
    int32_t searchindex_ = -1;
    bool searchchange_ = false;
    bool nextEnabled_ = true;
    bool previousEnabled_ = false;
    // The tree, its shape and the text the lists were built from.
    const ProgramTree* builtFor_ = nullptr;
    uint64_t builtShape_ = 0;
    std::string builtText_;
};

}  // namespace kav::mainwindow
