/*
 * Builds small program trees in memory and checks what callers rely on: positions in tree order,
 * look-up by id, renumbering, selection and change reports. Tests that need named programs get
 * them from AddPrograms, which returns the root; further nodes are reached through Child() or the
 * pointer AddChild gave back. Such pointers are used again after other nodes were deleted or
 * moved, so the tree has to keep its remaining nodes at the same addresses. The last two tests
 * cover numbers taken from node names, first from one text and then over the programs of a tree.
 */
#include "player/mainwindow/tree/program_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kav::mainwindow {
namespace {

// A screen root with programs named by `texts` (data 1..n).
TreeNode* AddPrograms(ProgramTree& tree, const std::vector<std::string>& texts) {
    TreeNode* root = tree.AddRoot("LED screen1", kScreenImage, kScreenImage, kScreenState);
    // Raised before use, so the first program gets 1. With no texts the root comes back without
    // children.
    int32_t data = 0;
    for (const auto& text : texts)
        tree.AddChild(*root, text, ++data, kProgramImage, kProgramImage, kProgramState);
    return root;
}

TEST(ProgramTreeTest, LevelsIndexesAndTreeOrder) {
    ProgramTree tree;
    TreeNode* root = AddPrograms(tree, {"Program Page-1", "Program Page-2"});
    // The area has data 1, just as its program does: data alone does not identify a node within
    // the whole tree.
    TreeNode* area = tree.AddChild(*root->Child(0), "Text-1", 1, 2, 2, 102);
    TreeNode* second = root->Child(1);

    EXPECT_EQ(root->Level(), 0);
    EXPECT_EQ(second->Level(), 1);
    EXPECT_EQ(area->Level(), 2);
    EXPECT_EQ(area->Parent(), root->Child(0));
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(tree.Count(), 4);
    // Tree order: root, program 1, its area, program 2.
    EXPECT_EQ(tree.NodeAt(2), area);
    EXPECT_EQ(tree.NodeAt(3), second);
    // Four nodes fill positions 0 to 3, and the position just past the end gives null.
    EXPECT_EQ(tree.NodeAt(4), nullptr);
    EXPECT_EQ(tree.AbsoluteIndex(second), 3);
    // A node has a position only in its own tree; asked of another one, the answer is -1.
    ProgramTree other;
    EXPECT_EQ(other.AbsoluteIndex(second), -1);
}

TEST(ProgramTreeTest, FindProgramNodeByIdLooksOnlyAtPrograms) {
    ProgramTree tree;
    TreeNode* root = AddPrograms(tree, {"Program Page-1", "Program Page-2"});
    // An area with data 2 under program 1 must not be taken for program 2.
    tree.AddChild(*root->Child(0), "Text-1", 2, 2, 2, 102);

    EXPECT_EQ(tree.FindProgramNodeById(2), root->Child(1));
    EXPECT_EQ(tree.FindProgramNodeById(1), root->Child(0));
    EXPECT_EQ(tree.FindProgramNodeById(0), nullptr);
    EXPECT_EQ(tree.FindProgramNodeById(3), nullptr);
}

TEST(ProgramTreeTest, RenumberingAfterDeleteAndMove) {
    ProgramTree tree;
    TreeNode* root = AddPrograms(tree, {"P-1", "P-2", "P-3"});
    TreeNode* program = root->Child(0);
    for (int i = 1; i <= 3; ++i)
        tree.AddChild(*program, "A-" + std::to_string(i), i, 2, 2, 102);

    // Leaves A-2 and A-3 at indexes 0 and 1. Renumbering then gives them data 1 and 2 by position
    // and does not touch their texts.
    tree.Delete(program->Child(0));
    tree.RenumberChildNodes(*program);
    EXPECT_EQ(program->Child(0)->text, "A-2");
    EXPECT_EQ(program->Child(0)->data, 1);
    EXPECT_EQ(program->Child(1)->data, 2);

    // The order P-1, P-2, P-3 becomes P-3, P-1, P-2. Renumbering starts at index 0, the lowest
    // place that changed; a later start would leave P-3 with data 3.
    tree.MoveChild(*root, 2, 0);
    tree.RenumberFollowingNodes(*root, 0);
    ASSERT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Child(0)->text, "P-3");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root->Child(i)->data, i + 1);
    // Area data stays as it is.
    EXPECT_EQ(program->Child(1)->data, 2);
}

TEST(ProgramTreeTest, DeletingTheSelectedBranchClearsTheSelection) {
    ProgramTree tree;
    TreeNode* root = AddPrograms(tree, {"P-1", "P-2"});
    TreeNode* area = tree.AddChild(*root->Child(0), "A-1", 1, 2, 2, 102);
    tree.Select(area);
    tree.Delete(root->Child(1));
    EXPECT_EQ(tree.Selected(), area);
    // The selected area goes together with its parent, so the selection has to become null or it
    // would point at a deleted node.
    tree.Delete(root->Child(0));
    EXPECT_EQ(tree.Selected(), nullptr);

    ProgramTree other;
    TreeNode* foreign = other.AddRoot("x", 0, 0, 0);
    tree.Select(foreign);
    EXPECT_EQ(tree.Selected(), nullptr);
}

TEST(ProgramTreeTest, ChangesAreReportedOnceInsideAnUpdateBracket) {
    ProgramTree tree;
    int changes = 0;
    tree.onChanged = [&changes] { ++changes; };
    TreeNode* root = tree.AddRoot("s", 18, 18, 100);
    EXPECT_EQ(changes, 1);
    tree.BeginUpdate();
    tree.AddChild(*root, "P-1", 1, 0, 0, 101);
    tree.Select(root);
    tree.FullExpand();
    // The add, the selection and the expansion have not raised the count while the bracket is
    // open; closing it reports them as one change.
    EXPECT_EQ(changes, 1);
    tree.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(root->expanded);
    EXPECT_TRUE(root->Child(0)->expanded);
}

TEST(ProgramTreeTest, TrailingNodeNumber) {
    // At most the last four digits count, so "abc123456" gives 3456. Leading zeros drop out, the
    // hyphen is not a minus sign, and a text that does not end in a digit gives -1.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"Program Page-7", 7},     {"Text-0012", 12}, {"abc123456", 3456},
        {"Copy Program Page", -1}, {"", -1},          {"9", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrailingNodeNumber(c.text), c.expected) << c.text;
}

TEST(ProgramTreeTest, ProgramIdIsTheSmallestFreeNumber) {
    const struct {
        std::vector<std::string> programs;
        int32_t expected;
    } cases[] = {
        {{}, 1},
        {{"Program Page-1", "Program Page-2"}, 3},
        {{"Program Page-2", "Program Page-3"}, 1},
        // The urgent mark is cut before the number is taken.
        {{"Program Page-1-[Urgent]", "Program Page-2"}, 3},
        // Any name's trailing number counts; names without one do not.
        {{"Copy Program Page-1", "News", "Show12345"}, 2},
    };
    for (const auto& c : cases) {
        // A new tree for each row keeps the names of earlier rows from taking numbers. In the last
        // row 1 and 2345 are taken, which leaves 2.
        ProgramTree tree;
        AddPrograms(tree, c.programs);
        EXPECT_EQ(getprogramid(tree), c.expected) << ::testing::PrintToString(c.programs);
    }
    // This tree has no root at all, unlike the first row, whose root merely has no programs.
    ProgramTree empty;
    EXPECT_EQ(getprogramid(empty), 1);
}

}  // namespace
}  // namespace kav::mainwindow
