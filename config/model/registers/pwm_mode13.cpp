/*
 * Supplies 0xFF40 for the three register-1 words and 0x0060 for the three register-2 words,
 * leaving the work on them to the base class.
 */
#include "config/model/registers/pwm_mode13.h"

namespace kav::cfg {

TPWM_Mode13Class::TPWM_Mode13Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_Reg12WordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, {0xFF40, 0xFF40, 0xFF40},
                          {0x0060, 0x0060, 0x0060}) {}

void TPWM_Mode13Class::Assign(const TPersistent& Source) {
    CopyReg12Words(AssignSource<TPWM_Mode13Class>(Source, *this));
}

// Forwards to the member, so a member that called this function in turn would recurse without end.
TRegisterBlock PWM_Mode13_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode13Class& model) {
    return model.BuildRegdata(scan, dpara);
}

void PWM_Mode13_ParseRegdata(TPWM_Mode13Class& model, std::span<const std::uint8_t> params) {
    model.ParseRegdata(params);
}

}  // namespace kav::cfg
