#pragma once
// High-refresh timing of a screen: refresh groups, line and scene times, the OE unit, the largest load
// and the brightness efficiency that the gray table allows.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/tx.h"

namespace kav::cfg {

// The user refresh factors offered under high refresh: 1 to 16.
inline constexpr std::array<std::uint32_t, 16> kUserFreqFactorsHR = {1, 2,  3,  4,  5,  6,  7,  8,
                                                                     9, 10, 11, 12, 13, 14, 15, 16};

std::uint8_t GetGrayScaleHR(const TRxc_DPARA& DPara);

// The position of User_Freq_Factor_HR among the factors; a factor not offered becomes 3 (position 2).
int Get_User_Freq_Factor_HR_Index(TRxc_DPARA& DPara);

struct THRTimingInput {
    std::uint32_t a = 0;     // User_Freq_Factor_HR x frame rate x Scan_Rate_HR
    std::uint32_t b = 0;     // Scan_Rate_HR
    std::uint32_t R = 0;     // frame rate
    std::uint32_t Scan = 0;  // scan rows of the scan description
    std::uint32_t Fold = 0;  // "Fold_Num" of the scan description
    std::uint32_t g = 0;     // decoder extra time + Blanking
    std::uint32_t h = 0;     // gray table entries in all
    std::uint32_t o = 0;     // largest OE code of the gray table
};

struct THRTiming {
    std::uint32_t ScanNum = 0;
    std::int64_t MaxLoad = 0;
    std::int64_t SceneTime = 0;
    std::int64_t OEMin = 0;
    double OEUnit = 0;
    double Duty = 0;
    std::string DutyText;  // "0.00%" style
};

// The timing of a gray table for the display parameters' clock and line timing. A zero frame rate,
// group count, scan number, scan count or entry count gives a zero line time; a zero fold count a
// zero load.
THRTiming CalcHRTiming(const TRxc_DPARA& DPara, const THRTimingInput& In, std::span<const std::string> Lines);

struct THighRefreshParams {
    double OEUnit = 0;
    std::int64_t OEMin = 0;
    std::int64_t MaxLoad = 0;
    std::string DutyText;
    std::string GrayTableText;
    std::string ScanChText;
    std::vector<std::string> Lines;  // the gray table's groups
};

// The whole high-refresh computation for screen `ScreenIndex` of `Tx` with its scan description: the
// gray table from the high-refresh catalog, its timing and parameter block. Sets Custom_GrayTable_HR,
// OE_Min_HR, Scan_Num_HR and Scene_Time_HR of `DPara`.
THighRefreshParams CalcHighRefreshParams(const TTx& Tx, TRxc_DPARA& DPara, int ScreenIndex,
                                         const ScanJson& Scan);

}  // namespace kav::cfg
