/*
 * Finds nodes by a piece of their text and steps through the matches in both directions. Rebuild
 * stores the matches as tree-order positions rather than node pointers, and a step turns a
 * position back into a node. Such positions hold only for the tree and shape they were taken from,
 * so Next and Previous check Stale before using them. The match index is -1 while no match is
 * shown, and the button states follow from it.
 */
#include "player/mainwindow/tree/tree_search.h"

#include <algorithm>

#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {

namespace {

// Empty text counts as blank, as do tabs and other control characters. The unsigned type keeps
// bytes from 0x80 up, as in UTF-8 text, from comparing as negative and passing for blanks.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
}

}  // namespace

void CollectNodePaths(const std::string& prefix, const TreeNode& node, std::vector<std::string>& list) {
    const TreeNode* parent = node.Parent();
    // A node without a parent has no siblings to walk, so it is taken alone.
    const int count = parent ? parent->Count() : 1;
    for (int i = node.Index(); i < count; ++i) {
        const TreeNode& sibling = parent ? *parent->Child(i) : node;
        const std::string path = prefix.empty() ? sibling.text : prefix + "\\" + sibling.text;
        list.push_back(path);
        // Going down right after adding the path puts children ahead of the next sibling. Passing
        // the first child is enough, as the call walks on through its siblings.
        if (sibling.Count() > 0) CollectNodePaths(path, *sibling.Child(0), list);
    }
}

void TreeSearch::Open() {
    searchstlist_.clear();
    searchvaluelist_.clear();
    searchindex_ = -1;
    previousEnabled_ = false;
    nextEnabled_ = true;
    searchchange_ = false;
    // Makes the next search rebuild the lists even for the same text, although no change is
    // flagged.
    builtFor_ = nullptr;
}

// The old lists stay until the next search; just the index and the buttons are reset here.
void TreeSearch::TextChanged() {
    searchindex_ = -1;
    searchchange_ = true;
    nextEnabled_ = true;
    previousEnabled_ = false;
}

bool TreeSearch::Stale(const ProgramTree& tree, const std::string& text) const {
    // The tree itself is compared as well as its shape count, because two trees can have equal
    // counts.
    return searchchange_ || builtText_ != text || builtFor_ != &tree || builtShape_ != tree.ShapeChanges();
}

void TreeSearch::Rebuild(const ProgramTree& tree, const std::string& text) {
    searchstlist_.clear();
    searchvaluelist_.clear();
    // Every root and what is below it, in tree order: entry n is the node at tree-order position n.
    if (const TreeNode* root = tree.Root()) CollectNodePaths({}, *root, searchstlist_);
    for (int n = 0; n < tree.Count(); ++n) {
        const TreeNode* node = tree.NodeAt(n);
        // The node's own text, whatever characters it holds; the screen nodes never match.
        if (node && node->Level() > 0 && node->text.find(text) != std::string::npos)
            searchvaluelist_.push_back(n);
    }
    searchchange_ = false;
    // Next raises the index before using it, so -1 leads to the first match.
    searchindex_ = -1;
    builtFor_ = &tree;
    builtShape_ = tree.ShapeChanges();
    builtText_ = text;
}

SearchStep TreeSearch::Next(const ProgramTree& tree, const std::string& text) {
    if (Blank(text)) return {};
    if (Stale(tree, text)) Rebuild(tree, text);
    if (searchvaluelist_.empty()) return {SearchOutcome::NotFound, nullptr};
    ++searchindex_;
    const auto matches = static_cast<int32_t>(searchvaluelist_.size());
    // With a single match, a step past the end has index 1 here, and the test for two matches
    // keeps "Search Previous" off.
    previousEnabled_ = matches >= 2 && searchindex_ >= 1;
    if (searchindex_ >= matches) {
        nextEnabled_ = false;
        // Stays on the last match, so another Next completes again and Previous goes to the one
        // before it.
        --searchindex_;
        return {SearchOutcome::Complete, nullptr};
    }
    return {SearchOutcome::Selected, tree.NodeAt(searchvaluelist_[static_cast<size_t>(searchindex_)])};
}

SearchStep TreeSearch::Previous(const ProgramTree& tree, const std::string& text) {
    if (Blank(text) || searchindex_ < 0) return {};
    // Positions taken from another shape of the tree would name other nodes: start again.
    if (Stale(tree, text)) {
        TextChanged();
        return {};
    }
    --searchindex_;
    // Stepping back from the first match selects nothing; the following Next shows that match
    // again.
    if (searchindex_ < 0) {
        searchindex_ = -1;
        return {};
    }
    const auto matches = static_cast<int32_t>(searchvaluelist_.size());
    // With two matches, going back from index 1 to 0 turns "Search Next" on again and "Search
    // Previous" off.
    nextEnabled_ = searchindex_ < matches - 1;
    if (searchindex_ < 1) previousEnabled_ = false;
    return {SearchOutcome::Selected, tree.NodeAt(searchvaluelist_[static_cast<size_t>(searchindex_)])};
}

}  // namespace kav::mainwindow
