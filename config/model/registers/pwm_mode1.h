#pragma once
// Register model of mode 1 (SUM2030): a 6-bit current gain per colour with the gray-scale depth,
// scan-rate multiplier and scan lines in register 1, and three register-2 words.
#include "config/model/registers/current_gain_model.h"

namespace kav::cfg {

class TPWM_Mode1Class : public TPWM_CurrentGainModel {
  public:
    TPWM_Mode1Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode1Class"; }
    int Mode() const override { return 1; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    std::uint8_t reg1_CurrentGain_R = 63;
    std::uint8_t reg1_CurrentGain_G = 63;
    std::uint8_t reg1_CurrentGain_B = 63;
    std::uint8_t reg1_Reserved0 = 0;
    std::uint16_t reg2_Red = 0xF352;
    std::uint16_t reg2_Green = 0x3952;
    std::uint16_t reg2_Blue = 0xDD52;

  protected:
    double WriteFactor() const override { return 2.0; }
};

// The 45-byte block; reads "Scan" of the scan description and Gray_Scale_HR of `dpara`.
TRegisterBlock BuildPwmMode1Registers(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode1Class& model);
// Flags, GCLK levels, gain resets, gains and register-2 words from a read-back parameter area.
void LoadPwmMode1FromReadback(TPWM_Mode1Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
