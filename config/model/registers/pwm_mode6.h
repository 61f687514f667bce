#pragma once
// Register model of mode 6 (SUM2033): whole register-1 words per colour (gain in the low 6 bits), and
// register-2 and register-3 words.
#include "config/model/registers/current_gain_model.h"

namespace kav::cfg {

class TPWM_Mode6Class : public TPWM_CurrentGainModel {
  public:
    // Looks up the acceleration record first (resetting an unknown Scan_Rate_HR), and puts its
    // multiplier code into bits 12-11 of the register-1 words.
    TPWM_Mode6Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode6Class"; }
    int Mode() const override { return 6; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    std::uint8_t Defreg1_Reserved0 = 2;
    std::uint16_t reg1_Red = 0x53EB;
    std::uint16_t reg1_Green = 0x53EB;
    std::uint16_t reg1_Blue = 0x53EB;
    std::uint16_t reg2_Red = 0xF1A3;
    std::uint16_t reg2_Green = 0xD1A3;
    std::uint16_t reg2_Blue = 0x51A3;
    std::uint16_t reg3_Red = 0x0012;
    std::uint16_t reg3_Green = 0x2902;
    std::uint16_t reg3_Blue = 0xCD02;
    bool Normal_Mode = true;

  protected:
    double WriteFactor() const override { return 3.0; }
};

// The 45-byte block; reads "Scan" of the scan description.
TRegisterBlock PWM_Mode6_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode6Class& model);
void PWM_Mode6_ParseRegdata(TPWM_Mode6Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
