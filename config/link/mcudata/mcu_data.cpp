/*
 * Turns the clock, the on/off times and the brightness schedule of a configuration into byte
 * strings and wraps one of them in the block a device reads. BuildMcuData picks the encoder by
 * type, and BuildMcuBlock later adds the 8-byte header. Two results must be kept apart: nothing
 * means a value was refused, while an empty vector means the type or mode has no data. The
 * functions keep no state.
 */
#include "config/link/mcudata/mcu_data.h"

#include <algorithm>

namespace kav::link {
namespace {

// The BCD bytes of several values, or nothing when one does not fit.
template <typename... Values>
bool AppendBcd(std::vector<uint8_t>& out, Values... values) {
    // Values before a refused one stay in `out`, so on false the caller has to drop the vector, as
    // BuildClockData does.
    for (const int value : {static_cast<int>(values)...}) {
        const auto bcd = ToBcd(value);
        if (!bcd) return false;
        out.push_back(*bcd);
    }
    return true;
}

}  // namespace

// One decimal digit per half byte, so the hex form reads like the number: 59 becomes 0x59.
std::optional<uint8_t> ToBcd(int value) {
    if (value < 0 || value > 99) return std::nullopt;
    return static_cast<uint8_t>(((value / 10) << 4) | (value % 10));
}

std::optional<std::vector<uint8_t>> BuildClockData(const std::tm& local) {
    const int year = local.tm_year + 1900;
    // std::tm counts Sunday as 0, the device as 7; the other days agree.
    const int weekday = local.tm_wday == 0 ? 7 : local.tm_wday;
    // ToBcd alone would let hour 75 or month 13 through, as both fit two digits. A leap second,
    // 60, is refused as well.
    if (year < 0 || year > 9999 || local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 ||
        local.tm_mday > 31 || local.tm_hour < 0 || local.tm_hour > 23 || local.tm_min < 0 ||
        local.tm_min > 59 || local.tm_sec < 0 || local.tm_sec > 59) {
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    // The year goes in as two halves, lower first: 2031 gives 0x31, 0x20. tm_mon starts at 0,
    // hence the + 1.
    if (!AppendBcd(data, year % 100, year / 100, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec, weekday)) {
        return std::nullopt;
    }
    return data;
}

std::optional<std::vector<uint8_t>> BuildSwitchTimeData(const cfg::TTx& tx) {
    const int count = tx.TimerSwitchCount();
    if (count > 0xFF) return std::nullopt;
    // The count is plain binary, unlike the times after it: 12 entries give 0x0C. It has one byte,
    // which is why more than 255 entries are refused.
    std::vector<uint8_t> data{static_cast<uint8_t>(count)};
    for (int i = 0; i < count; ++i) {
        const cfg::TTimerSwitch& t = tx.GetTimerSwitch(i);
        if (t.ON_Hour > 23 || t.OFF_Hour > 23 || t.ON_Minute > 59 || t.OFF_Minute > 59) return std::nullopt;
        AppendBcd(data, t.ON_Hour, t.ON_Minute, t.OFF_Hour, t.OFF_Minute);
    }
    return data;
}

std::vector<uint8_t> HalfHourLevels(std::vector<TBrightPoint> points) {
    std::vector<uint8_t> slots(kHalfHourSlots, kMaxBrightLevel);
    if (points.empty()) return slots;
    // Latest point first, so the first one at or before a slot is the one in force. The sort is
    // stable: of two points at the same time, the one given first wins.
    std::stable_sort(points.begin(), points.end(),
                     [](const TBrightPoint& a, const TBrightPoint& b) { return a.minutes > b.minutes; });
    for (int s = 0; s < kHalfHourSlots; ++s) {
        const int time = s * 30;
        const auto point = std::find_if(points.begin(), points.end(),
                                        [&](const TBrightPoint& p) { return p.minutes <= time; });
        // With level 4 at 06:00 and 12 at 18:00, slots 12 to 35 get 4 and slots 36 to 47 get 12.
        // Slots 0 to 11 find no point and get 12 from the front, as the evening level lasts past
        // midnight.
        slots[static_cast<std::size_t>(s)] = point != points.end() ? point->level : points.front().level;
    }
    return slots;
}

std::optional<std::vector<uint8_t>> BuildBrightnessData(const cfg::TTx& tx) {
    switch (tx.AdjustBrightMode) {
        case cfg::Brightness_Manual: {
            // Limited before encoding, so a level of 20 is sent as 0x16, not 0x20.
            const auto level = ToBcd(std::min<int>(tx.BrightLevel, kMaxBrightLevel));
            std::vector<uint8_t> data{0};
            data.insert(data.end(), kHalfHourSlots, *level);
            return data;
        }
        case cfg::Brightness_Timer: {
            std::vector<TBrightPoint> points;
            for (int i = 0; i < tx.TimerBrightCount(); ++i) {
                const cfg::TTimerBright& t = tx.GetTimerBright(i);
                if (t.Hour > 23 || t.Minute > 59) return std::nullopt;
                // A point belongs to the half hour it falls in.
                points.push_back({t.Hour * 60 + (t.Minute / 30) * 30,
                                  static_cast<uint8_t>(std::min<int>(t.BrightLevel, kMaxBrightLevel))});
            }
            std::vector<uint8_t> data{1};
            for (const uint8_t level : HalfHourLevels(std::move(points)))
                data.push_back(*ToBcd(level));
            return data;
        }
        case cfg::Brightness_Auto:
            return std::vector<uint8_t>{2};
    }
    return std::vector<uint8_t>{};
}

std::optional<std::vector<uint8_t>> BuildMcuData(uint8_t type, const cfg::TTx& tx, const std::tm& local) {
    switch (type) {
        case McuData_Clock:
            return BuildClockData(local);
        case McuData_SwitchTimes:
            return BuildSwitchTimeData(tx);
        case McuData_Brightness:
            return BuildBrightnessData(tx);
        default:
            // The two marker types end here: they carry no data and are sent as a bare header.
            return std::vector<uint8_t>{};
    }
}

std::vector<uint8_t> BuildMcuBlock(uint8_t type, std::span<const uint8_t> data) {
    uint8_t kind = 0;
    uint8_t marker = 0;
    if (type >= McuData_Clock && type <= McuData_Brightness) {
        kind = type;
        marker = 0xAA;
    } else if (type == McuData_SwitchMarker) {
        kind = 2;
        marker = 0x55;
    } else if (type == McuData_BrightnessMarker) {
        kind = 3;
        marker = 0x55;
    }
    std::vector<uint8_t> block(8 + data.size(), 0);
    block[0] = 0xAA;
    block[1] = kind;
    block[2] = marker;
    // Low byte first: 255 on/off times make 1 + 4 x 255 = 1021 bytes, stored as 0xFD, 0x03.
    block[6] = static_cast<uint8_t>(data.size());
    block[7] = static_cast<uint8_t>(data.size() >> 8);
    std::copy(data.begin(), data.end(), block.begin() + 8);
    return block;
}

}  // namespace kav::link
