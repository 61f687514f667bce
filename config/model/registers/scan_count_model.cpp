/*
 * Computes line and register-write times, and turns the stored register words into a parameter
 * block and back. Subclasses supply the rate record, the write factor and the cycles of a line.
 * The multiplier code and scan count are merged into register 1 twice: at construction from the
 * screen's scan, and again in each built block from the scan description.
 */
#include "config/model/registers/scan_count_model.h"

#include "config/model/common/numbers.h"
#include "config/model/registers/register_timing.h"
#include "config/model/tables/scan_description.h"

namespace kav::cfg {

// Both fields are cleared before their new bits are added, so no carry reaches a neighbour. Word
// 0xFFFF with code 2 and scan 16 becomes 0xDFFF, then 0xCFFF. The count wraps at five bits: scan
// 33 is stored like scan 1, and scan 0 like scan 32.
std::uint16_t MergeScanCountWord(std::uint16_t word, std::uint8_t accelerateValue, std::int64_t scan) {
    auto w = static_cast<std::uint16_t>((word & 0x9FFF) + ((accelerateValue << 13) & 0x6000));
    return static_cast<std::uint16_t>((w & 0xE0FF) + (((scan - 1) << 8) & 0x1F00));
}

std::uint32_t TPWM_ScanCountModel::Wri_Reg_Time() const {
    return static_cast<std::uint32_t>(RoundHalfUp(RawWriteTime(WriteFactor())));
}

std::uint32_t TPWM_ScanCountModel::Line_ScanTime() const {
    const double cycles = LineCycles(Record());
    // Cycles x 1000 / MHz gives nanoseconds: 100 cycles at 12.5 MHz are 8000.
    return static_cast<std::uint32_t>(RoundHalfUp(cycles * 1000.0 / GclkMHz(GClk_LevelL, GClk_LevelH)));
}

std::uint32_t TPWM_ScanCountModel::GrayScale() const {
    return ClampedGrayScale(Scan_Sessions(), Record().GCLKCycles, 13, 14);
}

std::string TPWM_ScanCountModel::GetIOut(std::uint32_t IGain) {
    // An IGain of 128 gives 100 percent, since 2368 / 18.5 is 128.
    return PercentText(IGain * 18.5 / 2368 * 100);
}

void TPWM_ScanCountModel::FinishConstruction(std::uint8_t accelerateValue) {
    const std::int64_t scan = Owner().Scan;
    reg1_Red = MergeScanCountWord(reg1_Red, accelerateValue, scan);
    reg1_Green = MergeScanCountWord(reg1_Green, accelerateValue, scan);
    reg1_Blue = MergeScanCountWord(reg1_Blue, accelerateValue, scan);
    OwnerDpara().Freq_L_HR = 3;
    OwnerDpara().Freq_H_HR = 3;
    OwnerDpara().Freq_HR = 6;
    GClk_LevelL = 3;
    GClk_LevelH = 3;
    Normal_Mode = true;
}

void TPWM_ScanCountModel::CopyScanCountState(const TPWM_ScanCountModel& s) {
    Enabled_Open_Circ = s.Enabled_Open_Circ;
    GClk_LevelL = s.GClk_LevelL;
    GClk_LevelH = s.GClk_LevelH;
    Normal_Mode = s.Normal_Mode;
}

TRegisterBlock TPWM_ScanCountModel::BuildScanCountBlock(const ScanJson& scan) const {
    const std::int64_t rows = ScanMparaInt(scan, "Scan", 0);
    const tag_PWMMode7_Accelerate acc = Record();
    TRegisterBlock block = BuildTimingBlock(Enabled_Open_Circ, Line_ScanTime());
    // The merge goes into the block only; the members keep their bits.
    PutGroupWords(block, 1, MergeScanCountWord(reg1_Red, acc.AccelerateValue, rows),
                  MergeScanCountWord(reg1_Green, acc.AccelerateValue, rows),
                  MergeScanCountWord(reg1_Blue, acc.AccelerateValue, rows));
    PutGroupWords(block, 2, reg2_Red, reg2_Green, reg2_Blue);
    PutGroupWords(block, 3, reg3_Red, reg3_Green, reg3_Blue);
    return block;
}

std::span<const std::uint8_t> TPWM_ScanCountModel::ParseScanCountBlock(std::span<const std::uint8_t> params) {
    const auto block = ParseTimingBlock(params);
    Enabled_Open_Circ = (block[kFlagsByte] & kFlagOpenCircuit) != 0;
    GetGroupWords(block, 1, reg1_Red, reg1_Green, reg1_Blue);
    GetGroupWords(block, 2, reg2_Red, reg2_Green, reg2_Blue);
    GetGroupWords(block, 3, reg3_Red, reg3_Green, reg3_Blue);
    return block;
}

}  // namespace kav::cfg
