/*
 * Derives the scan timing of the current-gain models from the screen, the display parameters and
 * the library frame rate, and handles the parts of the register block they share. No figure is
 * cached: write time and line time feed Scan_Sessions, which feeds refresh rate, grey depth and
 * brightness, all recomputed on each call. BuildGainBlock writes sessions and line time, but
 * ParseGainBlock does not take them back, as they are derived.
 */
#include "config/model/registers/current_gain_model.h"

#include "config/model/common/numbers.h"
#include "config/model/registers/chip_defaults.h"
#include "config/model/registers/library_tx.h"
#include "config/model/registers/register_timing.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

// Passes index 3, the last row, as the default. An unknown rate is rewritten in the parameters
// themselves, so even the const timing methods that call this can change OwnerDpara().
tag_PWMMode6_Accelerate TPWM_CurrentGainModel::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode6_Accelerate>(kCurrentGainAccelerate,
                                                     kCurrentGainAccelerate.size() - 1, rxc_dpara);
}

std::uint32_t TPWM_CurrentGainModel::Rxc_PWM_Count() const {
    return PwmCount(Owner(), ScreenScanFigures(Owner()));
}

std::uint32_t TPWM_CurrentGainModel::Wri_Reg_Time() const {
    const double t =
        RegisterWriteTime(Rxc_PWM_Count(), OwnerDpara().Freq_L_HR, OwnerDpara().Freq_H_HR, WriteFactor());
    return static_cast<std::uint32_t>(RoundHalfUp(t));
}

std::uint32_t TPWM_CurrentGainModel::Line_ScanTime() const {
    return LineScanTimeA(Get_Accelerate(OwnerDpara()).F, GClk_LevelL, GClk_LevelH);
}

// The 0.0 is the extra time taken off each frame; these modes have none.
std::uint32_t TPWM_CurrentGainModel::Scan_Sessions() const {
    const std::uint32_t R = LibraryFrameRate();
    return ScanSessions(FrameBudget(R, kCurrentGainBudgetFactor), R, Wri_Reg_Time(), 0.0, Line_ScanTime(),
                        BlankingTime(OwnerDpara().Blanking, GClk_LevelL, GClk_LevelH), Owner().Scan);
}

// Frames per second times sessions per frame: 60 and 32 give 1920.
std::uint32_t TPWM_CurrentGainModel::Visual_RefreshRate() const {
    return LibraryFrameRate() * Scan_Sessions();
}

std::uint32_t TPWM_CurrentGainModel::GrayScale() const {
    return GrayScaleDepth(Scan_Sessions(), Get_Accelerate(OwnerDpara()).GCLKCycles);
}

double TPWM_CurrentGainModel::Brightness() const {
    const std::uint32_t R = LibraryFrameRate();
    return BrightnessPercent(Line_ScanTime(), Owner().Scan, Scan_Sessions(),
                             FrameBudget(R, kCurrentGainBudgetFactor), R);
}

// An index that is neither RegRed nor RegGreen selects blue. Returning a reference lets
// ParseGainBlock assign through it.
bool& TPWM_CurrentGainModel::GainReset(int colour) {
    return colour == RegRed ? Gain_Reset_R : colour == RegGreen ? Gain_Reset_G : Gain_Reset_B;
}

bool TPWM_CurrentGainModel::GainReset(int colour) const {
    return colour == RegRed ? Gain_Reset_R : colour == RegGreen ? Gain_Reset_G : Gain_Reset_B;
}

TRegisterBlock TPWM_CurrentGainModel::BuildGainBlock(const std::array<std::uint16_t, 3>& bases,
                                                     const std::array<std::uint8_t, 3>& gains) const {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength45);
    if (Enable_Gain_Reset) block[kFlagsByte] |= kFlagGainReset;
    PutTimingFigures(block, Scan_Sessions(), Line_ScanTime(), GClk_LevelL, GClk_LevelH);
    const std::int64_t gainMax = ChipDefaults(m_ChipTypeNode()).CurrentGainMax();
    // The colour constants also index bases and gains, so they must match the red, green, blue
    // order of those arrays.
    for (int colour = RegRed; colour <= RegBlue; ++colour)
        PutCurrentGainWords(block, colour, bases[colour], gains[colour], GainReset(colour), gainMax);
    return block;
}

std::span<const std::uint8_t> TPWM_CurrentGainModel::ParseGainBlock(std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    Enable_Gain_Reset = (block[kFlagsByte] & kFlagGainReset) != 0;
    GClk_LevelL = block[kGClkLevelLByte];
    GClk_LevelH = block[kGClkLevelHByte];
    // The reset flags are found by comparing with this maximum, so it has to equal the one
    // BuildGainBlock used.
    const std::int64_t gainMax = ChipDefaults(m_ChipTypeNode()).CurrentGainMax();
    for (int colour = RegRed; colour <= RegBlue; ++colour)
        GainReset(colour) = GainResetFromPreset(block, colour, gainMax);
    return block;
}

// For shift 7 and mask 0x0780, 8 rows give 7 << 7 = 0x0380 and 16 rows fill the field with 0x0780.
// A row count of 0 makes the difference -1, which also sets every bit of the mask.
std::uint16_t ScanField(const ScanJson& scan, int shift, std::uint16_t mask) {
    const std::int64_t rows = ScanMparaInt(scan, "Scan", 0);
    return static_cast<std::uint16_t>(((rows - 1) << shift) & mask);
}

}  // namespace kav::cfg
