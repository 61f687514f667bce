#pragma once
// Register model of mode 4 (SUM2017): three register-2 colour words and a blanking switch.
#include "config/model/registers/colour_word_model.h"

namespace kav::cfg {

class TPWM_Mode4Class : public TPWM_ColourWordModel {
  public:
    TPWM_Mode4Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode4Class"; }
    int Mode() const override { return 4; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    TRxc_DPARA& OwnerDPara() const { return OwnerDpara(); }

    bool reg2_bBlanking = true;  // kept and stored, not in the block
};

// The 45-byte block with the three words at bytes 32-37; reads neither argument but the model.
TRegisterBlock PWM_Mode4_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode4Class& model);
void PWM_Mode4_ParseRegdata(TPWM_Mode4Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
