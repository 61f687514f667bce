#include "player/mainwindow/tree/tree_node_look.h"

#include <gtest/gtest.h>

namespace kav::mainwindow {
namespace {

TEST(TreeNodeLookTest, OnlyTheUrgentProgramIsRedAndOnlyWhileItIsUrgent) {
    ProgramTree tree;
    TreeNode* root = tree.AddRoot("LED1", kScreenImage, kScreenImage, kScreenState);
    TreeNode* normal = tree.AddChild(*root, "Program Page-1", 1, kProgramImage, kProgramImage, kProgramState);
    TreeNode* urgent = tree.AddChild(*root, "Program Page-2-[Urgent]", 2, kUrgentProgramImage,
                                     kUrgentProgramImage, kProgramState);
    // An area's image is its kind code; no code may turn an area red.
    TreeNode* area = tree.AddChild(*urgent, "Text-1", 1, kUrgentProgramImage, kUrgentProgramImage,
                                   kAreaStateBase + kUrgentProgramImage);

    EXPECT_EQ(LookOf(*urgent).textColour, kUrgentNodeColour);
    EXPECT_EQ(LookOf(*urgent).text, "Program Page-2-[Urgent]");
    for (const TreeNode* plain : {root, normal, area}) {
        EXPECT_FALSE(LookOf(*plain).textColour.has_value()) << plain->text;
        EXPECT_EQ(LookOf(*plain).text, plain->text);
    }
    // Cancelled: the program wears the program image again and its text is drawn as any other.
    urgent->ImageIndex = kProgramImage;
    EXPECT_FALSE(LookOf(*urgent).textColour.has_value());
}

}  // namespace
}  // namespace kav::mainwindow
