#pragma once
// The frame-rate choices offered for a sending card.
#include <array>
#include <cstdint>
#include <string_view>

namespace kav::cfg {

struct TFrameRateItem {
    std::string_view text;
    int32_t value;
};

inline constexpr std::array<TFrameRateItem, 6> FrameRateOptions = {{
    {"Adaptive", 60},
    {"30", 30},
    {"25", 25},
    {"20", 20},
    {"15", 15},
    {"10", 10},
}};

// The option at a position; positions outside the list give the first option.
constexpr TFrameRateItem GetFrameRateItem(int position) {
    return position >= 0 && position < static_cast<int>(FrameRateOptions.size())
               ? FrameRateOptions[static_cast<size_t>(position)]
               : FrameRateOptions[0];
}

// The position of a value; 0 when no option has it.
constexpr int FrameRateIndex(int32_t value) {
    for (size_t i = 0; i < FrameRateOptions.size(); ++i) {
        if (FrameRateOptions[i].value == value) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace kav::cfg
