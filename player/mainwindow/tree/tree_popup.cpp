#include "player/mainwindow/tree/tree_popup.h"

#include "platform/win/gettext.h"
#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {

namespace {

using kav::win::N_;

constexpr ZoneMenuItem Separator(std::string_view name) {
    return {name, {}, ZoneCommand::None, -1};
}

constexpr ZoneMenuItem AddArea(std::string_view name, std::string_view caption, int32_t kind) {
    return {name, caption, ZoneCommand::AddArea, kind};
}

constexpr std::array<ZoneMenuItem, kZoneItemCount> kItems = {{
    {"delMenu", N_("Delete the selected objects"), ZoneCommand::Delete, -1},
    Separator("N1_zone"),
    {"PlayCurrentScreen1", N_("Play Current Screen"), ZoneCommand::PlayCurrentScreen, -1},
    Separator("N3_zone"),
    {"ProgramPage2", N_("Program Page"), ZoneCommand::AddProgram, -1},
    Separator("N5_zone"),
    {"S4", N_("Set Urgent Program"), ZoneCommand::SetUrgent, -1},
    {"Cancel1", N_("Cancel Urgent Program"), ZoneCommand::CancelUrgent, -1},
    Separator("N8_zone"),
    AddArea("FileWindow1", N_("File Window"), 1),
    AddArea("VideoWindow1", N_("Video Window"), 13),
    AddArea("PictureWindow1", N_("Picture Window"), 14),
    AddArea("TextWindow1", N_("Text Window"), 2),
    AddArea("SubtitleWindow1", N_("Subtitle Window"), 3),
    AddArea("VerticalSubtitleWindow1", N_("Vertical Subtitle Window"), 15),
    AddArea("TableWindow1", N_("Table Window"), 8),
    AddArea("ArtTextWindow1", N_("Art Text Window"), 4),
    AddArea("DateTimeWindow1", N_("Date Time Window"), 5),
    AddArea("TimerWindow1", N_("Timer Window"), 6),
    AddArea("VideoCardWindow1", N_("Video Card Window"), 7),
    AddArea("SensorWindow1", N_("Sensor Window"), 11),
    AddArea("DatabaseWindow1", N_("Database Window"), 9),
    AddArea("VodivAverWindow1", N_("Vodiv Aver Window"), 16),
    AddArea("WeatherWindow1", N_("Weather Window"), 12),
    AddArea("CopyAreaWindow1", N_("CopyArea Window"), 17),
    {"VCDDVD1", N_("VCD/DVD"), ZoneCommand::None, 10},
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
