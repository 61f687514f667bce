#pragma once
// Register model of mode 12 (SM16237): register-1 and register-2 words.
#include "config/model/registers/chip_word_model.h"

namespace kav::cfg {

class TPWM_Mode12Class : public TPWM_Reg12WordModel {
  public:
    TPWM_Mode12Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode12Class"; }
    int Mode() const override { return 12; }
};

// The 45-byte block with the register-1 words at bytes 26-31 and the register-2 words at bytes 32-37. Reads
// neither the scan description nor the display parameters.
TRegisterBlock PWM_Mode12_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode12Class& model);
// The register-1 and register-2 words from a read-back parameter area.
void PWM_Mode12_ParseRegdata(TPWM_Mode12Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
