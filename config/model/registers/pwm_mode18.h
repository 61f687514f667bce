#pragma once
// Register model of mode 18 (SUM2017TD): register-1 words.
#include "config/model/registers/chip_word_model.h"

namespace kav::cfg {

class TPWM_Mode18Class : public TPWM_Reg1WordModel {
  public:
    TPWM_Mode18Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode18Class"; }
    int Mode() const override { return 18; }
};

// The 45-byte block with the register-1 words at bytes 26-31. Reads neither the scan description nor the
// display parameters.
TRegisterBlock PWM_Mode18_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode18Class& model);
// The register-1 words from a read-back parameter area.
void PWM_Mode18_ParseRegdata(TPWM_Mode18Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
