#include "player/mainwindow/editing/area_kinds.h"

#include <array>

#include "platform/win/gettext.h"

namespace kav::mainwindow {
namespace {

constexpr std::array<AreaKind, 18> kKinds = {{
    {0, "", "Program Page", 2},
    {1, "picandtext", "File", 3},
    {2, "text", "Text", 4},
    {3, "singletext", "Subtitle", 5},
    {4, "arttext", "Art Text", 6},
    {5, "datetime", "Date Time", 8},
    {6, "timer", "Timer", 7},
    {7, "videocard", "Video Card", 11},
    {8, "cell", "Table", 9},
    {9, "database", "Database", 10},
    {10, "vcd", "VCD/DVD", -1},
    {11, "sensor", "Sensor", 12},
    {12, "weather", "Weather", 14},
    {13, "video", "Video", 3},
    {14, "picture", "Picture", 3},
    {15, "singletextvti", "Vertical Subtitle", 13},
    {16, "flashtext", "Vodiv Aver", 15},
    {17, "copy", "CopyArea", 16},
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
