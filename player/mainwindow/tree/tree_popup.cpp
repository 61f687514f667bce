#include "player/mainwindow/tree/tree_popup.h"

#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {

namespace {

constexpr ZoneMenuItem Separator(std::string_view name) {
    return {name, {}, ZoneCommand::None, -1};
}

constexpr ZoneMenuItem AddArea(std::string_view name, std::string_view caption, int32_t kind) {
    return {name, caption, ZoneCommand::AddArea, kind};
}

constexpr std::array<ZoneMenuItem, kZoneItemCount> kItems = {{
    {"delMenu", "Delete the selected objects", ZoneCommand::Delete, -1},
    Separator("N1_zone"),
    {"PlayCurrentScreen1", "Play Current Screen", ZoneCommand::PlayCurrentScreen, -1},
    Separator("N3_zone"),
    {"ProgramPage2", "Program Page", ZoneCommand::AddProgram, -1},
    Separator("N5_zone"),
    {"S4", "Set Urgent Program", ZoneCommand::SetUrgent, -1},
    {"Cancel1", "Cancel Urgent Program", ZoneCommand::CancelUrgent, -1},
    Separator("N8_zone"),
    AddArea("FileWindow1", "File Window", 1),
    AddArea("VideoWindow1", "Video Window", 13),
    AddArea("PictureWindow1", "Picture Window", 14),
    AddArea("TextWindow1", "Text Window", 2),
    AddArea("SubtitleWindow1", "Subtitle Window", 3),
    AddArea("VerticalSubtitleWindow1", "Vertical Subtitle Window", 15),
    AddArea("TableWindow1", "Table Window", 8),
    AddArea("ArtTextWindow1", "Art Text Window", 4),
    AddArea("DateTimeWindow1", "Date Time Window", 5),
    AddArea("TimerWindow1", "Timer Window", 6),
    AddArea("VideoCardWindow1", "Video Card Window", 7),
    AddArea("SensorWindow1", "Sensor Window", 11),
    AddArea("DatabaseWindow1", "Database Window", 9),
    AddArea("VodivAverWindow1", "Vodiv Aver Window", 16),
    AddArea("WeatherWindow1", "Weather Window", 12),
    AddArea("CopyAreaWindow1", "CopyArea Window", 17),
    {"VCDDVD1", "VCD/DVD", ZoneCommand::None, 10},
}};

}  // namespace

const std::array<ZoneMenuItem, kZoneItemCount>& ZoneMenuItems() {
    return kItems;
}

ZoneMenuState PopupMenu_zonePopup(const ZonePopupContext& context) {
    ZoneMenuState state{};
    // As the form has them: the copy-area item hidden until a program or area is selected.
    state[kZoneCopyArea].visible = false;
    state[kZoneDelete].visible = state[kZoneDeleteSeparator].visible = !context.fromAddButton;
    const TreeNode* node = context.selected;
    if (!node) {
        for (ZoneItemState& item : state)
            item.enabled = false;
    } else if (node->Level() == 0) {
        for (int i = 0; i < kZoneItemCount; ++i) {
            const bool shown = i >= kZonePlay && i <= kZoneProgram;
            state[static_cast<size_t>(i)] = {shown, shown};
        }
    } else {
        for (int i = kZonePlay; i < kZoneItemCount; ++i)
            state[static_cast<size_t>(i)] = {true, true};
        const bool program = node->Level() == 1 && context.screenHasPrograms;
        state[kZoneSetUrgent].enabled = program && !context.selectedProgramUrgent;
        state[kZoneCancelUrgent].enabled = program && context.selectedProgramUrgent;
    }
    state[kZoneVcd].visible = false;
    return state;
}

}  // namespace kav::mainwindow
