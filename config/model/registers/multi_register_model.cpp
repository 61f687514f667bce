/*
 * Computes scan sessions, refresh rate and brightness from times that each mode supplies through
 * virtual methods, and handles the timing part of the 50-byte block. Scan_Sessions combines the
 * write, extra and line times, and the other figures build on its result. The free functions help
 * with packing words, limiting grey depth and formatting percentages.
 */
#include "config/model/registers/multi_register_model.h"

#include <clocale>
#include <cmath>

#include "config/model/common/numbers.h"
#include "config/model/common/text_convert.h"
#include "config/model/registers/library_tx.h"
#include "config/model/registers/register_timing.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

std::uint32_t TPWM_MultiRegisterModel::Rxc_PWM_Count() const {
    return PwmCount(Owner(), ScreenScanFigures(Owner()));
}

// Stays unrounded, so each mode's WriteTime() can decide whether to round.
double TPWM_MultiRegisterModel::RawWriteTime(double k) const {
    return RegisterWriteTime(Rxc_PWM_Count(), OwnerDpara().Freq_L_HR, OwnerDpara().Freq_H_HR, k);
}

double TPWM_MultiRegisterModel::Budget() const {
    return FrameBudget(LibraryFrameRate(), BudgetFactor());
}

std::uint32_t TPWM_MultiRegisterModel::Scan_Sessions() const {
    return ScanSessions(Budget(), LibraryFrameRate(), WriteTime(), ExtraTime(), LineTime(),
                        BlankingTime(OwnerDpara().Blanking, GClk_LevelL, GClk_LevelH), Owner().Scan);
}

std::uint32_t TPWM_MultiRegisterModel::Visual_RefreshRate() const {
    return LibraryFrameRate() * Scan_Sessions();
}

double TPWM_MultiRegisterModel::Brightness() const {
    // The cast drops the fraction of the line time, whereas Scan_Sessions uses it in full.
    return BrightnessPercent(static_cast<std::uint32_t>(LineTime()), Owner().Scan, Scan_Sessions(), Budget(),
                             LibraryFrameRate());
}

TRegisterBlock TPWM_MultiRegisterModel::BuildTimingBlock(bool openCircuit, std::uint32_t lineScanTime) const {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength50);
    if (openCircuit) block[kFlagsByte] |= kFlagOpenCircuit;
    PutTimingFigures(block, Scan_Sessions(), lineScanTime, GClk_LevelL, GClk_LevelH);
    return block;
}

// Takes back only the levels; the open-circuit flag is left to the caller, who reads on from the
// returned view.
std::span<const std::uint8_t> TPWM_MultiRegisterModel::ParseTimingBlock(
    std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength50);
    GClk_LevelL = block[kGClkLevelLByte];
    GClk_LevelH = block[kGClkLevelHByte];
    return block;
}

// Word 0x1234 with scan 16 keeps 0x0034 and gains 0x0F00, giving 0x0F34. The five bits hold scans
// 1 to 32; 33 wraps to 0.
std::uint16_t WithScanField(std::uint16_t word, std::int64_t scan) {
    return static_cast<std::uint16_t>((word & 0xE0FF) + (((scan - 1) << 8) & 0x1F00));
}

std::uint32_t ClampedGrayScale(std::uint32_t sessions, std::uint32_t cycles, std::int64_t lo,
                               std::int64_t hi) {
    // Each logarithm is rounded by itself: 12 sessions (3.58) count as 4 and 1024 cycles as 10, so
    // the depth is 14. A zero count adds 0, as its logarithm would be minus infinity.
    auto roundedLog = [](std::uint32_t v) -> std::int64_t {
        return v == 0 ? 0 : RoundHalfUp(std::log2(static_cast<float>(v)));
    };
    std::int64_t depth = roundedLog(sessions) + roundedLog(cycles);
    if (depth > hi) depth = hi;
    if (depth < lo) depth = lo;
    return static_cast<std::uint32_t>(depth);
}

std::string PercentText(double value) {
    std::string text = FormatFloatDot("0.00", value);
    // Reads the separator of the current C locale, so 12.5 becomes "12.50%" or "12,50%".
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && *point != '\0' && *point != '.') {
        const auto at = text.find('.');
        if (at != std::string::npos) text.replace(at, 1, point);
    }
    return text + "%";
}

}  // namespace kav::cfg
