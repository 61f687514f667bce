#pragma once
// Register model of mode 15 (SM16227): register-1 words.
#include "config/model/registers/chip_word_model.h"

namespace kav::cfg {

class TPWM_Mode15Class : public TPWM_Reg1WordModel {
  public:
    TPWM_Mode15Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode15Class"; }
    int Mode() const override { return 15; }
};

// The 45-byte block with the register-1 words at bytes 26-31. Reads neither the scan description nor the
// display parameters.
TRegisterBlock PWM_Mode15_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode15Class& model);
// The register-1 words from a read-back parameter area.
void PWM_Mode15_ParseRegdata(TPWM_Mode15Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
