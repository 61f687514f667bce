#pragma once
// The frame-rate list of the gigabit page: six entries, "Adaptive" (60) first.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kav::cfgwin {

struct TFrameRateEntry {
    const char* name;  // translated when shown
    std::uint16_t value;
};

inline constexpr std::array<TFrameRateEntry, 6> kFrameRates{
    {{"Adaptive", 60}, {"30", 30}, {"25", 25}, {"20", 20}, {"15", 15}, {"10", 10}}};

// The translated names in list order.
std::vector<std::string> FrameRateNames();
// The value at a list position; a position outside the list gives the first entry's.
std::uint16_t FrameRateAt(int position);
// The first position holding `value`; 0 when no entry has it.
int FrameRatePosition(std::uint16_t value);

}  // namespace kav::cfgwin
