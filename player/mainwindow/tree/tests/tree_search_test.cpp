/*
 * Runs the search over a small fixed tree and follows the match index and the two button states
 * from step to step. The fixture supplies both the tree and a search object, and the tests call
 * Next and Previous as the buttons would. Expected positions are tree-order positions counted from
 * the screen node at 0. The later tests cover single outcomes and the events that make the search
 * start over.
 */
#include "player/mainwindow/tree/tree_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {
namespace {

// LED Text\Program Page-1\{Text-1, Clock-1}\Program Page-2\{Text-2}: the screen's own name holds
// "Text" too.
class TreeSearchTest : public ::testing::Test {
  protected:
    // Tree-order positions: "LED Text" 0, "Program Page-1" 1, "Text-1" 2, "Clock-1" 3, "Program
    // Page-2" 4, "Text-2" 5.
    void SetUp() override {
        TreeNode* root = tree.AddRoot("LED Text", kScreenImage, kScreenImage, kScreenState);
        TreeNode* p1 = tree.AddChild(*root, "Program Page-1", 1, kProgramImage, kProgramImage, kProgramState);
        tree.AddChild(*p1, "Text-1", 1, 2, 2, 102);
        tree.AddChild(*p1, "Clock-1", 2, 5, 5, 105);
        TreeNode* p2 = tree.AddChild(*root, "Program Page-2", 2, kProgramImage, kProgramImage, kProgramState);
        tree.AddChild(*p2, "Text-2", 1, 2, 2, 102);
    }
    // Steps without a node read as "(none)", so a test can compare texts without testing for null
    // first.
    std::string Text(const SearchStep& step) const { return step.node ? step.node->text : "(none)"; }

    ProgramTree tree;
    TreeSearch search;
};

TEST_F(TreeSearchTest, PathsInTreeOrder) {
    std::vector<std::string> paths;
    CollectNodePaths({}, *tree.Root(), paths);
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "LED Text", "LED Text\\Program Page-1", "LED Text\\Program Page-1\\Text-1",
                         "LED Text\\Program Page-1\\Clock-1", "LED Text\\Program Page-2",
                         "LED Text\\Program Page-2\\Text-2"}));
}

TEST_F(TreeSearchTest, NextStepsThroughMatchesThenCompletesAndPreviousWalksBack) {
    search.Open();
    search.TextChanged();
    SearchStep step = search.Next(tree, "Text");
    // The screen node holds "Text" as well but is never a match.
    EXPECT_EQ(search.searchvaluelist(), (std::vector<int>{2, 5}));
    EXPECT_EQ(step.outcome, SearchOutcome::Selected);
    EXPECT_EQ(Text(step), "Text-1");
    // The first match has index 0, and there is nothing before it to go back to.
    EXPECT_FALSE(search.PreviousEnabled());
    step = search.Next(tree, "Text");
    EXPECT_EQ(Text(step), "Text-2");
    EXPECT_TRUE(search.PreviousEnabled());
    EXPECT_TRUE(search.NextEnabled());
    // The index would become 2 with two matches, so it is put back to 1 and stays on "Text-2".
    // That is why the next Previous leads to "Text-1".
    step = search.Next(tree, "Text");
    EXPECT_EQ(step.outcome, SearchOutcome::Complete);
    EXPECT_FALSE(search.NextEnabled());
    EXPECT_EQ(search.searchindex(), 1);

    step = search.Previous(tree, "Text");
    EXPECT_EQ(Text(step), "Text-1");
    EXPECT_TRUE(search.NextEnabled());
    EXPECT_FALSE(search.PreviousEnabled());
    // Stepping back from the first match selects nothing and leaves the index at -1, from where
    // Next would show "Text-1" again.
    step = search.Previous(tree, "Text");
    EXPECT_EQ(step.outcome, SearchOutcome::None);
    EXPECT_EQ(search.searchindex(), -1);
}

TEST_F(TreeSearchTest, OutcomesForTexts) {
    struct Case {
        const char* text;
        SearchOutcome outcome;
        const char* first;
    };
    // "Page" is in positions 1 and 4 and "-2" in 4 and 5; the lowest position is the one expected
    // first.
    const Case cases[] = {
        {"LED", SearchOutcome::NotFound, "(none)"},   // only in the screen's name
        {"text", SearchOutcome::NotFound, "(none)"},  // case-sensitive
        {"   ", SearchOutcome::None, "(none)"},
        {"Page", SearchOutcome::Selected, "Program Page-1"},
        {"-2", SearchOutcome::Selected, "Program Page-2"},
    };
    for (const Case& c : cases) {
        // A new search for each row, so no index or list carries over from the row before.
        TreeSearch fresh;
        fresh.TextChanged();
        const SearchStep step = fresh.Next(tree, c.text);
        EXPECT_EQ(step.outcome, c.outcome) << c.text;
        EXPECT_EQ(Text(step), c.first) << c.text;
    }
}

TEST_F(TreeSearchTest, NewTextOrNewNodeStartsAgainAtTheFirstMatch) {
    search.TextChanged();
    search.Next(tree, "Text");
    search.Next(tree, "Text");
    // Both matches have been shown, so this third step completes the search and has no node.
    EXPECT_EQ(Text(search.Next(tree, "Text")), "(none)");

    // An area added after the lists were built is found without a change of text.
    tree.AddChild(*tree.Root()->Child(1), "Text-3", 2, 2, 2, 102);
    // The added node changed the tree's shape, so the lists are rebuilt and the index starts over
    // instead of staying past the end. The matches are now at 2, 5 and 6.
    EXPECT_EQ(Text(search.Next(tree, "Text")), "Text-1");
    EXPECT_EQ(search.searchvaluelist().size(), 3u);

    search.TextChanged();
    EXPECT_EQ(Text(search.Next(tree, "Clock")), "Clock-1");
    // With a single match the second step is already past the end.
    EXPECT_EQ(search.Next(tree, "Clock").outcome, SearchOutcome::Complete);

    // Another screen's tree is searched on its own.
    ProgramTree other;
    TreeNode* root = other.AddRoot("LED 2", kScreenImage, kScreenImage, kScreenState);
    other.AddChild(*root, "Clock program", 1, kProgramImage, kProgramImage, kProgramState);
    // The text is still "Clock"; the different tree alone forces the rebuild, and the match is at
    // position 1 of that tree.
    EXPECT_EQ(Text(search.Next(other, "Clock")), "Clock program");
}

}  // namespace
}  // namespace kav::mainwindow
