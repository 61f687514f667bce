#pragma once
// Register model of mode 3 (SUM2028): the GCLK-frequency timing with a 5-bit current gain per colour,
// preset and working register-1 words, and the chip settings common to the colours.
#include <array>

#include "config/model/registers/acceleration.h"
#include "config/model/registers/gclk_model.h"

namespace kav::cfg {

// One row, which is also the default.
inline constexpr std::array<tag_PWMMode6_Accelerate, 1> kMode3Accelerate = {{{1, 0, 10, 1024}}};

class TPWM_Mode3Class : public TPWM_GClkModel {
  public:
    TPWM_Mode3Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode3Class"; }
    int Mode() const override { return 3; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    tag_PWMMode6_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

    std::uint8_t reg1_CurrentGain_R = 31;
    std::uint8_t reg1_CurrentGain_G = 31;
    std::uint8_t reg1_CurrentGain_B = 31;
    bool reg1_Gain_Sync = true;
    bool Enable_Gain_Reset = false;
    bool Gain_Reset_R = true;
    bool Gain_Reset_G = true;
    bool Gain_Reset_B = true;
    std::uint8_t reg1_DataUpdateMode = 0;
    std::uint8_t reg1_OEUpdateMode = 0;
    std::uint8_t reg1_Red_Compensation = 5;
    std::uint8_t reg1_Green_Compensation = 5;
    std::uint8_t reg1_Blue_Compensation = 5;
    std::uint8_t reg1_Red_Crossflow = 0;
    std::uint8_t reg1_Green_Crossflow = 0;
    std::uint8_t reg1_Blue_Crossflow = 0;
    std::uint8_t reg1_Red_Blanking = 2;
    std::uint8_t reg1_Green_Blanking = 2;
    std::uint8_t reg1_Blue_Blanking = 2;

  protected:
    std::uint32_t GclkCycles() const override;
    double BudgetFactor() const override { return 0.98; }
};

// The 45-byte block: gain-reset flag, timing figures, the computed level twice, preset and working
// register-1 words. The compensation, crossflow and blanking bits come from the red settings for all
// three colours.
TRegisterBlock PWM_Mode3_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode3Class& model);
// Gain-reset switch, the colours' gain resets and gains.
void PWM_Mode3_ParseRegdata(TPWM_Mode3Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
