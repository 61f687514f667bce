/*
 * Supplies the register-1 defaults, one word of 0x8200 and two of 0xA602, to the base class that
 * copies, builds and parses them.
 */
#include "config/model/registers/pwm_mode15.h"

namespace kav::cfg {

TPWM_Mode15Class::TPWM_Mode15Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_Reg1WordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, {0x8200, 0xA602, 0xA602}) {}

void TPWM_Mode15Class::Assign(const TPersistent& Source) {
    CopyReg1Words(AssignSource<TPWM_Mode15Class>(Source, *this));
}

// Runs the inherited member, so an override must not be written in terms of this function.
TRegisterBlock PWM_Mode15_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode15Class& model) {
    return model.BuildRegdata(scan, dpara);
}

void PWM_Mode15_ParseRegdata(TPWM_Mode15Class& model, std::span<const std::uint8_t> params) {
    model.ParseRegdata(params);
}

}  // namespace kav::cfg
