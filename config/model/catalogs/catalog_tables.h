#pragma once
// Tables used to show catalog values: module types and the display modes of the factory list.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kav::cfg {

struct TModuleTypeInfo {
    std::string_view name;
    std::string_view longName;
    int64_t value;
    uint32_t doorLoadWidth;  // per-door load width
};

inline constexpr std::array<TModuleTypeInfo, 2> ModuleTypes = {{
    {"Full color", "Full color real pixel", 0, 384},
    {"Single/Double color", "Single/Double color", 2, 1024},
}};

constexpr std::optional<TModuleTypeInfo> FindModuleType(int64_t value) {
    for (const auto& type : ModuleTypes) {
        if (type.value == value) return type;
    }
    return std::nullopt;
}

struct TFactoryDisplayMode {
    std::string_view name;
    int64_t value;
};

inline constexpr std::array<TFactoryDisplayMode, 2> FactoryDisplayModes = {{
    {"Normal mode", 0},
    {"High refresh", 1},
}};

// The English direction name of a RouteSeq value (1 right to left, 0 left to right, 2 top to bottom,
// 3 bottom to top); empty for other values.
constexpr std::string_view RouteSeqText(int64_t routeSeq) {
    switch (routeSeq) {
        case 0:
            return "From left to right";
        case 1:
            return "From right to left";
        case 2:
            return "From top to bottom";
        case 3:
            return "From bottom to top";
        default:
            return {};
    }
}

}  // namespace kav::cfg
