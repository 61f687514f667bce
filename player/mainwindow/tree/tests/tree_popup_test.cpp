/*
 * Checks the pop-up menu's table of items and the visible and enabled states worked out for a
 * selected node. The fixture holds a tree with one node on each of the three levels, since the
 * level decides most of the result. MarksOf turns the states into strings, which are compared with
 * a table of expected rows. The final test needs no tree: it pins the item order on which the
 * kZone positions depend.
 */
#include "player/mainwindow/tree/tree_popup.h"

#include <gtest/gtest.h>

#include <string>

#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {
namespace {

// Visible and enabled items as two strings, one character per item: V/- and E/-.
struct Marks {
    std::string visible;
    std::string enabled;
};

// One character per item keeps the index: a difference at character 7 of a failed comparison is
// item 7 of the menu.
Marks MarksOf(const ZoneMenuState& state) {
    Marks m;
    for (const ZoneItemState& item : state) {
        m.visible += item.visible ? 'V' : '-';
        m.enabled += item.enabled ? 'E' : '-';
    }
    return m;
}

class TreePopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Parents come first because AddChild needs the node it adds to. The levels are 0, 1 and
        // 2.
        root = tree.AddRoot("LED screen1", kScreenImage, kScreenImage, kScreenState);
        program = tree.AddChild(*root, "Program Page-1", 1, kProgramImage, kProgramImage, kProgramState);
        area = tree.AddChild(*program, "Text-1", 1, 2, 2, 102);
    }
    ProgramTree tree;
    TreeNode* root = nullptr;
    TreeNode* program = nullptr;
    TreeNode* area = nullptr;
};

struct PopupCase {
    const char* name;
    // Values from 0 up are indexes into the `nodes` array of the test, so the two must keep the
    // same order.
    int node;  // -1 none, 0 screen, 1 program, 2 area
    bool fromButton;
    bool urgent;
    const char* visible;  // items 0..25
    const char* enabled;
};

TEST_F(TreePopupTest, ItemsByNodeLevelAndOpener) {
    //                         0         1         2
    //                         01234567890123456789012345
    const PopupCase cases[] = {
        {"no node", -1, false, false, "VVVVVVVVVVVVVVVVVVVVVVVV--", "--------------------------"},
        {"no node, button", -1, true, false, "--VVVVVVVVVVVVVVVVVVVVVV--", "--------------------------"},
        {"screen", 0, false, false, "--VVV---------------------", "--EEE---------------------"},
        {"screen, button", 0, true, false, "--VVV---------------------", "--EEE---------------------"},
        {"program", 1, false, false, "VVVVVVVVVVVVVVVVVVVVVVVVV-", "EEEEEEE-EEEEEEEEEEEEEEEEEE"},
        {"urgent program", 1, false, true, "VVVVVVVVVVVVVVVVVVVVVVVVV-", "EEEEEE-EEEEEEEEEEEEEEEEEEE"},
        {"area", 2, false, false, "VVVVVVVVVVVVVVVVVVVVVVVVV-", "EEEEEE--EEEEEEEEEEEEEEEEEE"},
        {"area, button", 2, true, false, "--VVVVVVVVVVVVVVVVVVVVVVV-", "EEEEEE--EEEEEEEEEEEEEEEEEE"},
    };
    // In the rows above, items 24 and 25 are hidden without a node: 24 waits for a selection and
    // 25 is never shown. With a program or area, 24 appears. Item 25 can still read E, because
    // hiding an item leaves its enabled state alone.
    const TreeNode* nodes[] = {root, program, area};
    for (const PopupCase& c : cases) {
        ZonePopupContext context;
        context.selected = c.node < 0 ? nullptr : nodes[c.node];
        context.fromAddButton = c.fromButton;
        // Held true for all rows, so that the urgent items at 6 and 7 depend on the node's level
        // and the urgent flag alone.
        context.screenHasPrograms = true;
        context.selectedProgramUrgent = c.urgent;
        const Marks m = MarksOf(PopupMenu_zonePopup(context));
        EXPECT_EQ(m.visible, c.visible) << c.name;
        EXPECT_EQ(m.enabled, c.enabled) << c.name;
    }
}

TEST_F(TreePopupTest, UrgentItemsOffForAProgramOfAScreenWithoutPrograms) {
    ZonePopupContext context;
    context.selected = program;
    context.screenHasPrograms = false;
    const ZoneMenuState state = PopupMenu_zonePopup(context);
    // The program is not urgent, so this item would be enabled if the screen had programs. The
    // other items do not depend on that flag, as the "Program Page" check shows.
    EXPECT_FALSE(state[kZoneSetUrgent].enabled);
    EXPECT_FALSE(state[kZoneCancelUrgent].enabled);
    EXPECT_TRUE(state[kZoneProgram].enabled);
}

TEST(TreePopupItemsTest, EveryAreaKindOnceAndCommandsInFormOrder) {
    const auto& items = ZoneMenuItems();
    EXPECT_EQ(items[kZoneDelete].command, ZoneCommand::Delete);
    EXPECT_EQ(items[kZonePlay].command, ZoneCommand::PlayCurrentScreen);
    EXPECT_EQ(items[kZoneProgram].command, ZoneCommand::AddProgram);
    EXPECT_EQ(items[kZoneSetUrgent].name, "S4");
    EXPECT_EQ(items[kZoneCancelUrgent].name, "Cancel1");
    // The area kinds' items in the order of the table of kinds, as the form has them.
    ASSERT_EQ(items.size(), 26u);
    // Joining the types lets one comparison catch a missing, doubled or misplaced kind. The 9
    // items before the areas and the 17 kinds make up the 26.
    std::string types;
    for (size_t i = kZoneFirstArea; i < items.size(); ++i)
        types += std::string(items[i].areaType) + " ";
    EXPECT_EQ(types,
              "picandtext video picture text singletext singletextvti cell arttext datetime timer videocard "
              "sensor database flashtext weather copy vcd ");
    // Stops before the last item, which has no command and is checked separately below.
    for (size_t i = kZoneFirstArea; i + 1 < items.size(); ++i)
        EXPECT_EQ(items[i].command, ZoneCommand::AddArea) << items[i].name;
    EXPECT_EQ(items.back().name, "VCDDVD1");
    EXPECT_EQ(items.back().command, ZoneCommand::None);
    EXPECT_TRUE(items.back().neverShown);
    // Index 24, the item that stays hidden in the rows without a node.
    EXPECT_EQ(items[items.size() - 2].name, "CopyAreaWindow1");
    EXPECT_TRUE(items[items.size() - 2].needsSelection);
}

}  // namespace
}  // namespace kav::mainwindow
