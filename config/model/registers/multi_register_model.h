#pragma once
// What the multi-register models of modes 7, 9, 11 and 19 share: whole 16-bit register words per
// colour, the visual-refresh timing (scan sessions from the frame budget), and the 50-byte block.
#include <cstdint>
#include <string>

#include "config/model/registers/pwm_model.h"

namespace kav::cfg {

class TPWM_MultiRegisterModel : public TPWM_Model {
  public:
    using TPWM_Model::TPWM_Model;

    std::uint32_t Rxc_PWM_Count() const;
    std::uint32_t Scan_Sessions() const;
    std::uint32_t Visual_RefreshRate() const;
    // line x Scan x sessions / (B / R) x 100, the product in 32 bits.
    virtual double Brightness() const;

    bool Normal_Mode = true;  // kept and stored, not in the block

    // The zero 50-byte block with the open-circuit flag and the timing figures of bytes 6 to 13.
    TRegisterBlock BuildTimingBlock(bool openCircuit, std::uint32_t lineScanTime) const;
    // Takes the GCLK levels from a read-back parameter area; returns its register block.
    std::span<const std::uint8_t> ParseTimingBlock(std::span<const std::uint8_t> params);

  protected:
    // Frame budget factor q of the mode.
    virtual double BudgetFactor() const = 0;
    // Register write and line scan times as they enter the scan-session formula.
    virtual double WriteTime() const = 0;
    virtual double LineTime() const = 0;
    // Time taken off each frame before the scan sessions (0 but in mode 9).
    virtual double ExtraTime() const { return 0; }

    // round(((count + 1) x 18 x 1000 / f(Freq_L_HR, Freq_H_HR)) x k), or unrounded.
    double RawWriteTime(double k) const;
    double Budget() const;
};

// w with bits 12-8 replaced by (Scan - 1), Scan from the first "MPARA" element of the description.
std::uint16_t WithScanField(std::uint16_t word, std::int64_t scan);

// round(log2(sessions)) + round(log2(cycles)) of single-precision arguments, clamped to lo..hi.
std::uint32_t ClampedGrayScale(std::uint32_t sessions, std::uint32_t cycles, std::int64_t lo,
                               std::int64_t hi);

// A value formatted with "0.00%": two decimals with the user's decimal separator, then "%".
std::string PercentText(double value);

}  // namespace kav::cfg
