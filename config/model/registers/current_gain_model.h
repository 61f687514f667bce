#pragma once
// What the current-gain models of modes 1, 2 and 6 share: the acceleration table, the visual-refresh
// timing, and the preset and working register-1 words of each colour in the register block.
#include <array>
#include <cstdint>
#include <span>

#include "config/model/registers/acceleration.h"
#include "config/model/registers/gain_words.h"
#include "config/model/registers/pwm_model.h"

namespace kav::cfg {

// Scan-rate multipliers of the current-gain chips; the last row is the default.
inline constexpr std::array<tag_PWMMode6_Accelerate, 4> kCurrentGainAccelerate = {{
    {1, 0, 10, 1024},
    {2, 1, 9, 512},
    {4, 2, 8, 256},
    {8, 3, 7, 128},
}};

class TPWM_CurrentGainModel : public TPWM_Model {
  public:
    using TPWM_Model::TPWM_Model;

    // The acceleration record of the display parameters' Scan_Rate_HR (an unknown rate is reset to
    // the default row's).
    tag_PWMMode6_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

    std::uint32_t Rxc_PWM_Count() const;
    std::uint32_t Wri_Reg_Time() const;
    std::uint32_t Line_ScanTime() const;
    std::uint32_t Scan_Sessions() const;
    std::uint32_t Visual_RefreshRate() const;
    std::uint32_t GrayScale() const;
    double Brightness() const;

    // The flags of the preset words and the gain-reset switch, common to the three modes.
    bool Enable_Gain_Reset = false;
    bool Gain_Reset_R = true;
    bool Gain_Reset_G = true;
    bool Gain_Reset_B = true;
    bool reg1_Gain_Sync = true;

    // The part of the block the three modes build alike: a zero 45-byte block with the gain-reset flag,
    // the timing figures, and each colour's working and preset register-1 words from its base and gain.
    TRegisterBlock BuildGainBlock(const std::array<std::uint16_t, 3>& bases,
                                  const std::array<std::uint8_t, 3>& gains) const;
    // What the three modes read back alike: the gain-reset switch, the GCLK levels and the colours'
    // gain resets. Returns the register block of `params`.
    std::span<const std::uint8_t> ParseGainBlock(std::span<const std::uint8_t> params);

  protected:
    // Register write factor k of the mode.
    virtual double WriteFactor() const = 0;

    bool& GainReset(int colour);
    bool GainReset(int colour) const;
};

// Frame budget factor of the current-gain modes.
inline constexpr double kCurrentGainBudgetFactor = 0.98;

// "Scan - 1" of the scan description shifted to bit `shift` and masked into its field.
std::uint16_t ScanField(const ScanJson& scan, int shift, std::uint16_t mask);

}  // namespace kav::cfg
