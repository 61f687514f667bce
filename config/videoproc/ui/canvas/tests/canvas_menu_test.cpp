/*
 * Checks the canvas's context menu as data, without showing it. BuildCanvasMenu gives the items,
 * CanvasMenuVisibility decides from the selection, protocol, image id and image count what is to
 * be shown, and ApplyMenuVisibility writes that decision into the items. The decision may leave an
 * item as it was, so the outcome can depend on what was applied earlier.
 */
#include "config/videoproc/ui/canvas/canvas_menu.h"

#include <gtest/gtest.h>

#include <string>

namespace kav::vp {
namespace {

// The menu's visibility as a string: one letter per top item, then "Pattern 7" and "Pattern 8"
// (V shown, H hidden); the menu starts all shown, so a kept item reads V.
std::string Shown(bool selected, uint16_t protocol, int32_t id, int32_t winCount) {
    std::vector<TCanvasMenuItem> menu = BuildCanvasMenu();
    ApplyMenuVisibility(menu, CanvasMenuVisibility(selected, protocol, id, winCount));
    std::string out;
    for (const TCanvasMenuItem& item : menu)
        out += item.visible ? 'V' : 'H';
    const auto& patterns = menu[static_cast<size_t>(TCanvasMenuIndex::TestPattern)].children;
    out += ' ';
    out += patterns[kPattern7Index].visible ? 'V' : 'H';
    out += patterns[kPattern8Index].visible ? 'V' : 'H';
    return out;
}

TEST(CanvasMenuTest, ItemsAndTags) {
    const std::vector<TCanvasMenuItem> menu = BuildCanvasMenu();
    // The size is asserted first because the lines below index the items directly.
    ASSERT_EQ(menu.size(), kCanvasMenuTopCount);
    EXPECT_EQ(menu[0].caption, "Image layer");
    EXPECT_EQ(menu[0].children[1].tag, 1);
    EXPECT_TRUE(menu[1].IsSeparator());
    EXPECT_EQ(menu[2].tag, 2);
    ASSERT_EQ(menu[3].children.size(), 9u);
    EXPECT_EQ(menu[3].children[0].caption, "Close");
    EXPECT_EQ(menu[3].children[0].tag, 3);
    EXPECT_EQ(menu[3].children[8].caption, "Pattern 8");
    EXPECT_EQ(menu[3].children[8].tag, 11);
    EXPECT_EQ(menu[5].tag, 13);
    EXPECT_EQ(menu[7].caption, "Close image");
    EXPECT_EQ(menu[7].tag, 12);
}

TEST(CanvasMenuTest, VisibilityBySelectionProtocolAndImage) {
    struct Case {
        bool selected;
        uint16_t protocol;
        int32_t id, winCount;
        const char* shown;
    };
    // Image ids count from 0, and -1 stands for no usable image. On protocols 1 to 3, image 0 does
    // not get the last two items, and a model with one image loses the first three as well. Where
    // the row begins with H throughout, the trailing VV only shows that patterns 7 and 8 kept
    // their starting state.
    const Case cases[] = {
        {false, 1, 0, 4, "HHHHHHHH VV"},
        {true, 2, 0, 2, "VVVVVVHH VV"},
        {true, 3, 0, 1, "HHHVVVHH VV"},
        {true, 1, 2, 4, "VVVVVVVV VV"},
        {true, 1, -1, 4, "HHHHHHHH VV"},
        // Image 1 of a protocol-0 model: layer, test pattern without 7 and 8, full screen.
        {true, 0, 0, 2, "VVHVVVHH HH"},
        {true, 0, 1, 2, "VHHHVVVV VV"},
        {true, 0, -1, 2, "HHHHVVHH VV"},
        {true, 4, 1, 4, "HHHHHHHH VV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.selected, c.protocol, c.id, c.winCount), c.shown)
            << c.selected << " p" << c.protocol << " id " << c.id;
}

// Hiding the patterns for protocol 0 must last through a step without a selection, which leaves
// them alone. A selection on protocol 1 then has to show them explicitly, or they would stay
// hidden for good.
TEST(CanvasMenuTest, KeptPatternItemsKeepTheirLastState) {
    std::vector<TCanvasMenuItem> menu = BuildCanvasMenu();
    ApplyMenuVisibility(menu, CanvasMenuVisibility(true, 0, 0, 2));  // hides 7 and 8
    ApplyMenuVisibility(menu, CanvasMenuVisibility(false, 0, 0, 2));
    EXPECT_FALSE(menu[3].children[kPattern7Index].visible);
    ApplyMenuVisibility(menu, CanvasMenuVisibility(true, 1, 0, 2));
    EXPECT_TRUE(menu[3].children[kPattern7Index].visible);
}

}  // namespace
}  // namespace kav::vp
