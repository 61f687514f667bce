#pragma once
// Register model of mode 5 (SUM2019): three register-2 colour words.
#include "config/model/registers/colour_word_model.h"

namespace kav::cfg {

class TPWM_Mode5Class : public TPWM_ColourWordModel {
  public:
    TPWM_Mode5Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode5Class"; }
    int Mode() const override { return 5; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;
};

// The 45-byte block with the three words at bytes 32-37; reads neither argument but the model.
TRegisterBlock PWM_Mode5_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode5Class& model);
void PWM_Mode5_ParseRegdata(TPWM_Mode5Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
