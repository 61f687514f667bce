#pragma once
// What the multi-register models of modes 11 and 19 share: register-1 words that carry the scan-rate
// multiplier code (bits 14-13) and the scan count (bits 12-8), register-2 and -3 words, open-circuit
// detection, and the visual-refresh timing with a gray-scale depth of 13 or 14 bits.
#include <cstdint>
#include <string>

#include "config/model/registers/acceleration.h"
#include "config/model/registers/multi_register_model.h"

namespace kav::cfg {

// w with bits 14-13 replaced by the multiplier code and bits 12-8 by (scan - 1).
std::uint16_t MergeScanCountWord(std::uint16_t word, std::uint8_t accelerateValue, std::int64_t scan);

class TPWM_ScanCountModel : public TPWM_MultiRegisterModel {
  public:
    std::uint32_t Wri_Reg_Time() const;
    std::uint32_t Line_ScanTime() const;
    // round(log2(sessions)) + round(log2(GCLKCycles)), clamped to 13..14.
    std::uint32_t GrayScale() const;

    // IGain x 18.5 / 2368 x 100 as "0.00%" text.
    static std::string GetIOut(std::uint32_t IGain);

    bool Enabled_Open_Circ = false;
    std::uint16_t reg1_Red = 0;
    std::uint16_t reg1_Green = 0;
    std::uint16_t reg1_Blue = 0;
    std::uint16_t reg2_Red = 0;
    std::uint16_t reg2_Green = 0;
    std::uint16_t reg2_Blue = 0;
    std::uint16_t reg3_Red = 0;
    std::uint16_t reg3_Green = 0;
    std::uint16_t reg3_Blue = 0;

    // Bytes 1 to 43 of the 50-byte block.
    TRegisterBlock BuildScanCountBlock(const ScanJson& scan) const;
    // Flag, GCLK levels and the words of groups 1 to 3; returns the block.
    std::span<const std::uint8_t> ParseScanCountBlock(std::span<const std::uint8_t> params);

  protected:
    using TPWM_MultiRegisterModel::TPWM_MultiRegisterModel;

    // The acceleration record of the model's display parameters (the lookup resets an unknown rate).
    virtual tag_PWMMode7_Accelerate Record() const = 0;
    // Register write factor k.
    virtual double WriteFactor() const = 0;
    // GCLK cycles of one line.
    virtual std::uint32_t LineCycles(const tag_PWMMode7_Accelerate& acc) const = 0;

    double BudgetFactor() const override { return 0.98; }
    double WriteTime() const override { return Wri_Reg_Time(); }
    double LineTime() const override { return Line_ScanTime(); }

    // The constructor tail and the register-1 merge with the screen's scan count.
    void FinishConstruction(std::uint8_t accelerateValue);
    // Assign's copy of the state that no catalog attribute gives: open-circuit detection, GCLK levels
    // and Normal_Mode (the register words are copied through the mode's field table).
    void CopyScanCountState(const TPWM_ScanCountModel& s);
};

}  // namespace kav::cfg
