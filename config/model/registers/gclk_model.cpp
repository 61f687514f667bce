/*
 * Works from the chosen refresh factor towards the clock: the factor gives the scan sessions,
 * these and the time left in the frame give the GCLK frequency, and the frequency gives the level
 * and the line time. Brightness and largest width build on the line time. Each figure is
 * recomputed on call; the only stored state is the list of selectable factors. Without a frame
 * rate or time left in the frame the frequency is 0, which leads to level 63 and line time 0.
 */
#include "config/model/registers/gclk_model.h"

#include <algorithm>
#include <charconv>

#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"
#include "config/model/registers/library_tx.h"
#include "config/model/registers/register_timing.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

namespace {

// The value as "0.00" text read back: the figure with two decimals.
double TwoDecimals(double x) {
    // Parsing the text yields the same double as a literal such as 15.63, which the equality test
    // in GClkLevelFor relies on. from_chars expects a dot in any locale.
    const std::string text = FormatFloatDot("0.00", x);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct TLevelStep {
    double bound;
    bool boundIncluded;  // the bound itself belongs to this level
    std::uint32_t level;
};

// From the highest frequency down: a value above `bound` (or equal to it, where included) takes the
// level; levels missing here are never chosen.
constexpr TLevelStep kLevelSteps[] = {
    {20.83, false, 1}, {15.63, true, 2},  {12.5, false, 3},  {10.42, false, 4}, {8.93, false, 5},
    {7.81, false, 6},  {6.94, true, 7},   {6.25, false, 8},  {5.68, false, 9},  {5.21, false, 10},
    {4.81, false, 11}, {4.46, false, 12}, {4.17, false, 13}, {3.91, true, 14},  {3.47, true, 15},
    {3.13, false, 17}, {2.98, false, 19}, {2.6, true, 20},   {2.31, true, 23},  {2.08, true, 26},
    {1.89, false, 29}, {1.6, true, 32},   {1.3, true, 38},   {1.14, false, 47}, {0.98, false, 54},
};

}  // namespace

std::uint32_t GClkLevelFor(double mhz) {
    const double x = TwoDecimals(mhz);
    // The first match wins, so the table must stay in descending order. 15.63 equals an included
    // bound and takes level 2; 12.5 misses its own excluded bound and takes level 4 from the 10.42
    // row. At 0.98 or below no row matches.
    for (const TLevelStep& step : kLevelSteps) {
        if (x > step.bound || (step.boundIncluded && x == step.bound)) return step.level;
    }
    return 63;
}

std::uint32_t TPWM_GClkModel::Rxc_PWM_Count() const {
    return PwmCount(Owner(), ScreenScanFigures(Owner()));
}

std::uint32_t TPWM_GClkModel::Wri_Reg_Time() const {
    const double t = RegisterWriteTime(Rxc_PWM_Count(), OwnerDpara().Freq_L_HR, OwnerDpara().Freq_H_HR, 1.0);
    return static_cast<std::uint32_t>(RoundHalfUp(t));
}

std::uint32_t TPWM_GClkModel::Scan_Sessions() const {
    const std::uint32_t R = LibraryFrameRate();
    if (R == 0) return 0;
    // While the product fits in 32 bits the result is the factor itself: 60 x 8 / 60 = 8.
    const std::uint32_t product = R * OwnerDpara().User_Freq_Factor_HR;
    return product / R;
}

double TPWM_GClkModel::GClkMHz() const {
    const std::uint32_t R = LibraryFrameRate();
    if (R == 0) return 0;
    // N counts the clocks of one frame and T is the time for them in nanoseconds. With 8 sessions,
    // Scan 32 and 20 + 1024 cycles, N is 267264; a T of 16,000,000 then gives 16.704, cut to 16.70
    // MHz.
    const std::uint32_t N = Scan_Sessions() * Owner().Scan * (OwnerDpara().Blanking + GclkCycles());
    const double T = FrameBudget(R, BudgetFactor()) / R - Wri_Reg_Time();
    if (T <= 0) return 0;
    return TwoDecimals(N * 1000.0 / T);
}

std::uint32_t TPWM_GClkModel::GClk_LevelL() const {
    return GClkLevelFor(GClkMHz());
}

std::uint32_t TPWM_GClkModel::Line_ScanTime() const {
    const std::uint32_t cycles = GclkCycles();
    const auto mhz = static_cast<float>(GClkMHz());
    if (mhz <= 0) return 0;
    // Gives nanoseconds: 1024 cycles at 16.7 MHz take 61317.
    return static_cast<std::uint32_t>(RoundHalfUp(1000.0 * cycles / mhz));
}

std::uint32_t TPWM_GClkModel::GrayScale() const {
    return GrayScaleDepth(Scan_Sessions(), GclkCycles());
}

double TPWM_GClkModel::Brightness() const {
    const std::uint32_t R = LibraryFrameRate();
    return BrightnessPercent(Line_ScanTime(), Owner().Scan, Scan_Sessions(), FrameBudget(R, BudgetFactor()),
                             R);
}

// Uses the constant 1026 instead of GclkCycles(), so the limit does not depend on the acceleration
// row. Blanking 24 and Scan 32 give 930.
std::uint32_t TPWM_GClkModel::Max_RefreshRate() const {
    const double scan = Owner().Scan;
    if (scan == 0) return 0;
    return static_cast<std::uint32_t>(RoundHalfUp(1e6 * 31.25 / (OwnerDpara().Blanking + 1026.0) / scan));
}

std::uint32_t TPWM_GClkModel::Rxc_MaxWidth() const {
    const std::uint32_t fold = ScreenScanFigures(Owner()).Fold_Num;
    if (fold == 0) return 0;
    const double width = static_cast<double>(Line_ScanTime()) / fold *
                         GclkMHz(OwnerDpara().Freq_L_HR, OwnerDpara().Freq_H_HR) / 1000.0 / 16.0;
    return std::min<std::uint32_t>(static_cast<std::uint32_t>(RoundHalfUp(width)), 384);
}

// With R = 60 and a limit of 930, n is 15 and the items run from 60 to 900. Factors are added in
// ascending order from 1, so position p of FUserFreqList holds p + 1 and matches item p. After a
// refill with a smaller n the list keeps its higher factors, while the control shows fewer items.
void TPWM_GClkModel::Init_User_Freq_List(TRateListBox& combobox, std::uint32_t nDefIndex) {
    const std::uint32_t R = LibraryFrameRate();
    const std::uint32_t n = R == 0 ? 0 : Max_RefreshRate() / R;
    combobox.Clear();
    for (std::uint32_t i = 1; i <= n; ++i) {
        combobox.AddItem(std::to_string(R * i));
        AddUniqueCardinal(FUserFreqList, i);
    }
    combobox.SetItemIndex(n > nDefIndex ? static_cast<int>(nDefIndex) : -1);
}

std::uint32_t TPWM_GClkModel::Get_User_Freq_Factor(std::int32_t nIndex) const {
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= FUserFreqList.size()) return 1;
    return FUserFreqList[static_cast<std::size_t>(nIndex)];
}

// A result of 0 stands for the first position as well as for an absent factor.
std::uint32_t TPWM_GClkModel::Get_User_Freq_Factor_Inedx(std::uint32_t User_Freq_Factor) const {
    const auto it = std::find(FUserFreqList.begin(), FUserFreqList.end(), User_Freq_Factor);
    return it == FUserFreqList.end() ? 0 : static_cast<std::uint32_t>(it - FUserFreqList.begin());
}

void PutGClkTimingFigures(std::span<std::uint8_t> block, const TPWM_GClkModel& model) {
    // Fits a byte, since 63 is the highest level GClkLevelFor returns.
    const auto level = static_cast<std::uint8_t>(model.GClk_LevelL());
    PutTimingFigures(block, model.Scan_Sessions(), model.Line_ScanTime(), level, level);
}

}  // namespace kav::cfg
