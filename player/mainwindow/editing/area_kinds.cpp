#include "player/mainwindow/editing/area_kinds.h"

#include <array>

#include "platform/win/gettext.h"

namespace kav::mainwindow {
namespace {

using kav::win::N_;

constexpr std::array<AreaKind, 18> kKinds = {{
    {0, "", N_("Program Page"), 2},
    {1, "picandtext", N_("File"), 3},
    {2, "text", N_("Text"), 4},
    {3, "singletext", N_("Subtitle"), 5},
    {4, "arttext", N_("Art Text"), 6},
    {5, "datetime", N_("Date Time"), 8},
    {6, "timer", N_("Timer"), 7},
    {7, "videocard", N_("Video Card"), 11},
    {8, "cell", N_("Table"), 9},
    {9, "database", N_("Database"), 10},
    {10, "vcd", N_("VCD/DVD"), -1},
    {11, "sensor", N_("Sensor"), 12},
    {12, "weather", N_("Weather"), 14},
    {13, "video", N_("Video"), 3},
    {14, "picture", N_("Picture"), 3},
    {15, "singletextvti", N_("Vertical Subtitle"), 13},
    {16, "flashtext", N_("Vodiv Aver"), 15},
    {17, "copy", N_("CopyArea"), 16},
}};

}  // namespace

std::optional<AreaKind> AreaKindOf(int32_t code) {
    if (code < 0 || code >= static_cast<int32_t>(kKinds.size())) return std::nullopt;
    return kKinds[static_cast<size_t>(code)];
}

int32_t ElementTypeCode(std::string_view type) {
    for (const AreaKind& kind : kKinds)
        if (kind.code != kProgramKind && kind.type == type) return kind.code;
    return kUnknownAreaKind;
}

std::string AreaDisplayName(int32_t code) {
    const std::optional<AreaKind> kind = AreaKindOf(code);
    return kind ? kav::win::_(std::string(kind->displayName).c_str()) : std::string();
}

bool IsSingleElementKind(int32_t code) {
    return code == 4 || code == 5 || code == 6 || code == 11 || code == 12 || code == 17;
}

}  // namespace kav::mainwindow
