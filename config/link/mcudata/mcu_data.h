#pragma once
// The data sets kept by sending devices with an on-board controller, as pure encoders: the clock,
// the daily on/off times and the brightness schedule (48 half-hour slots), packed BCD, and the block
// that carries one of them to the device. A value that does not fit two decimal digits (or is no
// valid hour, minute, month or day) is refused, never wrapped.
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint32_t kMcuDataAddress = 0x05000000;
inline constexpr uint32_t kBrightSetModeAddress = 0x100;
inline constexpr int kHalfHourSlots = 48;
inline constexpr uint8_t kMaxBrightLevel = 16;

enum TMcuDataType : uint8_t {
    McuData_Clock = 1,
    McuData_SwitchTimes = 2,
    McuData_Brightness = 3,
    McuData_BrightnessMarker = 254,  // sent as kind 3 with the 0x55 marker
    McuData_SwitchMarker = 255,      // sent as kind 2 with the 0x55 marker
};

// The BCD byte of 0..99; nothing for a larger value.
std::optional<uint8_t> ToBcd(int value);

// Clock data from a local time: year's last two digits, its first two, month, day, hour, minute,
// second, weekday (1 Monday .. 7 Sunday).
std::optional<std::vector<uint8_t>> BuildClockData(const std::tm& local);
// The number of on/off times, then each as on hour, on minute, off hour, off minute.
std::optional<std::vector<uint8_t>> BuildSwitchTimeData(const cfg::TTx& tx);
// By the brightness mode: manual 0 + 48 x the level; timer 1 + the 48 half-hour levels; automatic 2.
std::optional<std::vector<uint8_t>> BuildBrightnessData(const cfg::TTx& tx);
// The data set of a type (empty for other types); nothing when a value is out of range.
std::optional<std::vector<uint8_t>> BuildMcuData(uint8_t type, const cfg::TTx& tx, const std::tm& local);

// One schedule point: a time in minutes after midnight and its level (at most 16).
struct TBrightPoint {
    int minutes = 0;
    uint8_t level = 0;
};
// The 48 half-hour levels: each slot takes the level of the latest point at or before it; slots before
// the earliest point take the latest point's level; no points give 16 everywhere.
std::vector<uint8_t> HalfHourLevels(std::vector<TBrightPoint> points);

// The block written at kMcuDataAddress: 0xAA, kind, marker, three 0 bytes, the 16-bit length and the data.
std::vector<uint8_t> BuildMcuBlock(uint8_t type, std::span<const uint8_t> data);

}  // namespace kav::link
