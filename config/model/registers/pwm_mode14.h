#pragma once
// Register model of mode 14 (SM16207S): register-1 words.
#include "config/model/registers/chip_word_model.h"

namespace kav::cfg {

class TPWM_Mode14Class : public TPWM_Reg1WordModel {
  public:
    TPWM_Mode14Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode14Class"; }
    int Mode() const override { return 14; }
};

// The 45-byte block with the register-1 words at bytes 26-31. Reads neither the scan description nor the
// display parameters.
TRegisterBlock PWM_Mode14_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode14Class& model);
// The register-1 words from a read-back parameter area.
void PWM_Mode14_ParseRegdata(TPWM_Mode14Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
