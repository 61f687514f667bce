/*
 * Supplies three differing register-1 defaults to the base class, which also holds the code that
 * copies, builds and parses the words.
 */
#include "config/model/registers/pwm_mode14.h"

namespace kav::cfg {

TPWM_Mode14Class::TPWM_Mode14Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_Reg1WordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, {0xA041, 0xB8C5, 0xB0C5}) {}

void TPWM_Mode14Class::Assign(const TPersistent& Source) {
    CopyReg1Words(AssignSource<TPWM_Mode14Class>(Source, *this));
}

// The model inherits BuildRegdata; an override that called this function would recurse without
// end.
TRegisterBlock PWM_Mode14_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode14Class& model) {
    return model.BuildRegdata(scan, dpara);
}

void PWM_Mode14_ParseRegdata(TPWM_Mode14Class& model, std::span<const std::uint8_t> params) {
    model.ParseRegdata(params);
}

}  // namespace kav::cfg
