#pragma once
// The program tree's pop-up menu (PopupMenu_zone) without widgets: its items in form order with the
// command each runs, and which items are visible and enabled for the selected node. The same menu
// opens from a right-click in the tree and from the "New Program" tool button (Ttb_Add); from the
// button it has no Delete item.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kav::mainwindow {

class TreeNode;

// What an item of the menu does.
enum class ZoneCommand {
    None,               // a separator, or "VCD/DVD" (no handler)
    Delete,             // "Delete the selected objects"
    PlayCurrentScreen,  // "Play Current Screen"
    AddProgram,         // "Program Page"
    SetUrgent,          // "Set Urgent Program" (S4)
    CancelUrgent,       // "Cancel Urgent Program" (Cancel1)
    AddArea,            // an add-area item; its area type says which
};

struct ZoneMenuItem {
    std::string_view name;     // object name of the item
    std::string_view caption;  // catalog key of the caption; empty for a separator
    ZoneCommand command;
    std::string_view areaType = {};  // the area type of a kind's item (also "VCD/DVD"), else empty
    bool needsSelection = false;     // hidden until a program or an area is selected (copy area)
    bool neverShown = false;         // listed but never shown ("VCD/DVD")
};

// Positions of the items the popup logic names; the area kinds' items (player/kinds, in the order
// of the program's table of kinds) follow from kZoneFirstArea.
inline constexpr int kZoneDelete = 0;
inline constexpr int kZoneDeleteSeparator = 1;
inline constexpr int kZonePlay = 2;
inline constexpr int kZoneProgram = 4;
inline constexpr int kZoneSetUrgent = 6;
inline constexpr int kZoneCancelUrgent = 7;
inline constexpr int kZoneFirstArea = 9;

// The items in form order.
const std::vector<ZoneMenuItem>& ZoneMenuItems();

struct ZoneItemState {
    bool visible = true;
    bool enabled = true;
};
using ZoneMenuState = std::vector<ZoneItemState>;  // one per item of ZoneMenuItems()

struct ZonePopupContext {
    const TreeNode* selected = nullptr;  // the tree's selected node
    bool fromAddButton = false;          // opened by the "New Program" button (addclickbool)
    bool screenHasPrograms = false;
    bool selectedProgramUrgent = false;  // the selected program node's program has play kind 2
};

// The items' states as the menu opens (PopupMenu_zonePopup). Without a node every item is disabled;
// for the screen node only "Play Current Screen" and "Program Page" show; for a program or area node
// everything but the items never shown ("VCD/DVD") shows, with the urgent items enabled only for a program
// node, the one that fits its mark.
ZoneMenuState PopupMenu_zonePopup(const ZonePopupContext& context);

}  // namespace kav::mainwindow
