#pragma once
// Register model of mode 2 (SUM2032): mode 1 with a 5-bit scan field, low-ash levels and
// open-circuit detection.
#include "config/model/registers/current_gain_model.h"

namespace kav::cfg {

class TPWM_Mode2Class : public TPWM_CurrentGainModel {
  public:
    TPWM_Mode2Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode2Class"; }
    int Mode() const override { return 2; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    std::uint8_t reg1_CurrentGain_R = 63;
    std::uint8_t reg1_CurrentGain_G = 63;
    std::uint8_t reg1_CurrentGain_B = 63;
    std::uint16_t reg2_Red = 0xE302;
    std::uint16_t reg2_Green = 0x2902;
    std::uint16_t reg2_Blue = 0xCD02;
    std::uint8_t Low_Ash1 = 0;
    std::uint8_t Low_Ash2 = 0;
    bool Enabled_Open_Circ = true;
    bool Normal_Mode = true;

  protected:
    double WriteFactor() const override { return 2.0; }
};

// The 45-byte block; reads "Scan" of the scan description and Gray_Scale_HR of `dpara`.
TRegisterBlock PWM_Mode2_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode2Class& model);
void PWM_Mode2_ParseRegdata(TPWM_Mode2Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
