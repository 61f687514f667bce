#pragma once
// Acceleration records: the high-refresh scan-rate multiplier of the chips that support it, one row
// per Scan_Rate_HR value, with the GCLK cycles of one line.
#include <cstdint>
#include <span>

#include "config/model/screen/rxc_dpara.h"

namespace kav::cfg {

struct tag_PWMMode6_Accelerate {
    std::uint8_t Scan_Rate = 0;
    std::uint8_t AccelerateValue = 0;  // multiplier code written into the chip register
    std::uint8_t F = 0;
    std::uint32_t GCLKCycles = 0;  // GCLK cycles of one line's gray-scale period
};

struct tag_PWMMode7_Accelerate {
    std::uint8_t Scan_Rate = 0;
    std::uint8_t AccelerateValue = 0;
    std::uint8_t F = 0;
    std::uint32_t GCLKCycles = 0;
    std::uint32_t GCLKPer = 0;  // GCLK cycles of one line period
};

struct tag_PWMMode9_Accelerate {
    std::uint8_t Scan_Rate = 0;
    bool GCLKFreq = false;
    bool DoubleFreq = false;
    std::uint8_t F = 0;
    std::uint32_t GCLKCycles = 0;
    std::uint32_t GCLKPer = 0;
};

// The first row whose Scan_Rate equals rxc_dpara.Scan_Rate_HR. Without one, the default row, whose
// Scan_Rate is then stored into rxc_dpara.Scan_Rate_HR.
template <class Record>
Record LookUpAccelerate(std::span<const Record> table, std::size_t defaultRow, TRxc_DPARA& rxc_dpara) {
    for (const Record& row : table) {
        if (row.Scan_Rate == rxc_dpara.Scan_Rate_HR) return row;
    }
    rxc_dpara.Scan_Rate_HR = table[defaultRow].Scan_Rate;
    return table[defaultRow];
}

// `word` with bits 12-11 replaced by the multiplier code.
constexpr std::uint16_t WithAccelerateCode(std::uint16_t word, std::uint8_t accelerateValue) {
    return static_cast<std::uint16_t>((word & 0xE7FF) | ((accelerateValue << 11) & 0x1800));
}

}  // namespace kav::cfg
