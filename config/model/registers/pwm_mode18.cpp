/*
 * Supplies 0xFF40 as the default of all three register-1 words; copying, building and parsing them
 * is left to the base class.
 */
#include "config/model/registers/pwm_mode18.h"

namespace kav::cfg {

TPWM_Mode18Class::TPWM_Mode18Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_Reg1WordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, {0xFF40, 0xFF40, 0xFF40}) {}

void TPWM_Mode18Class::Assign(const TPersistent& Source) {
    CopyReg1Words(AssignSource<TPWM_Mode18Class>(Source, *this));
}

// Delegates to the inherited member, the reverse of a member calling its free function; doing both
// would recurse.
TRegisterBlock PWM_Mode18_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode18Class& model) {
    return model.BuildRegdata(scan, dpara);
}

void PWM_Mode18_ParseRegdata(TPWM_Mode18Class& model, std::span<const std::uint8_t> params) {
    model.ParseRegdata(params);
}

}  // namespace kav::cfg
