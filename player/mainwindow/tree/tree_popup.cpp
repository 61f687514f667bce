/*
 * Supplies the pop-up menu's item list and works out the state of its items when it opens. The
 * list is a fixed table of commands followed by one item for each area kind, and the state vector
 * runs parallel to it, so an index means the same item in both. The states are set in layers:
 * defaults, then the opener, then the level of the selected node, and last the items that never
 * show. Later layers overwrite earlier ones, so their order matters.
 */
#include "player/mainwindow/tree/tree_popup.h"

#include <iterator>

#include "platform/win/gettext.h"
#include "player/mainwindow/kinds/element_kinds.h"
#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {

namespace {

using kav::win::N_;

constexpr ZoneMenuItem Separator(std::string_view name) {
    return {name, {}, ZoneCommand::None};
}

// The items before the area kinds' items.
constexpr ZoneMenuItem kCommandItems[] = {
    {"delMenu", N_("Delete the selected objects"), ZoneCommand::Delete},
    Separator("N1_zone"),
    {"PlayCurrentScreen1", N_("Play Current Screen"), ZoneCommand::PlayCurrentScreen},
    Separator("N3_zone"),
    {"ProgramPage2", N_("Program Page"), ZoneCommand::AddProgram},
    Separator("N5_zone"),
    {"S4", N_("Set Urgent Program"), ZoneCommand::SetUrgent},
    {"Cancel1", N_("Cancel Urgent Program"), ZoneCommand::CancelUrgent},
    Separator("N8_zone"),
};
// The kZone positions are indexes into this table. This checks the length alone: entries that swap
// places still compile, so the constants have to be changed along with the table.
static_assert(std::size(kCommandItems) == kZoneFirstArea);

}  // namespace

const std::vector<ZoneMenuItem>& ZoneMenuItems() {
    // Made on first use and read-only afterwards.
    static const std::vector<ZoneMenuItem> items = [] {
        std::vector<ZoneMenuItem> all(std::begin(kCommandItems), std::end(kCommandItems));
        // A kind that cannot be added keeps its place in the list but gets no command and is never
        // shown. Names, captions and types are string views, so their characters must outlive the
        // list.
        for (const kav::kinds::AddAreaItem& area : ProgramAddAreaItems())
            all.push_back({.name = area.popupName,
                           .caption = area.popupCaption,
                           .command = area.addable ? ZoneCommand::AddArea : ZoneCommand::None,
                           .areaType = area.areaType,
                           .needsSelection = area.needsSelection,
                           .neverShown = !area.addable});
        return all;
    }();
    return items;
}

ZoneMenuState PopupMenu_zonePopup(const ZonePopupContext& context) {
    const std::vector<ZoneMenuItem>& items = ZoneMenuItems();
    const int itemCount = static_cast<int>(items.size());
    ZoneMenuState state(items.size());
    // As the form has them: the copy-area item hidden until a program or area is selected.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].needsSelection) state[i].visible = false;
    // Holds for no node and for a program or area; the screen branch below overwrites it.
    state[kZoneDelete].visible = state[kZoneDeleteSeparator].visible = !context.fromAddButton;
    const TreeNode* node = context.selected;
    // Without a node the items are greyed but keep the visibility set so far.
    if (!node) {
        for (ZoneItemState& item : state)
            item.enabled = false;
    } else if (node->Level() == 0) {
        for (int i = 0; i < itemCount; ++i) {
            // Items 2 to 4, including the separator at 3. Delete is hidden here for either opener.
            const bool shown = i >= kZonePlay && i <= kZoneProgram;
            state[static_cast<size_t>(i)] = {shown, shown};
        }
    } else {
        // Starts after Delete and its separator so that the opener's choice stands. It also brings
        // back the item hidden until something is selected.
        for (int i = kZonePlay; i < itemCount; ++i)
            state[static_cast<size_t>(i)] = {true, true};
        // False for an area, which is on level 2, so both urgent items are then off. For a program
        // of a screen with programs exactly one of them is on.
        const bool program = node->Level() == 1 && context.screenHasPrograms;
        state[kZoneSetUrgent].enabled = program && !context.selectedProgramUrgent;
        state[kZoneCancelUrgent].enabled = program && context.selectedProgramUrgent;
    }
    // Has to come last, because the loop for programs and areas makes these items visible too.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].neverShown) state[i].visible = false;
    return state;
}

}  // namespace kav::mainwindow
