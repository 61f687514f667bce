/*
 * Supplies defaults for three register-1 words, the last two alike, and 0xA01D for the three
 * register-2 words; the base class works on them.
 */
#include "config/model/registers/pwm_mode16.h"

namespace kav::cfg {

TPWM_Mode16Class::TPWM_Mode16Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_Reg12WordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, {0xA041, 0xB8C5, 0xB8C5},
                          {0xA01D, 0xA01D, 0xA01D}) {}

void TPWM_Mode16Class::Assign(const TPersistent& Source) {
    CopyReg12Words(AssignSource<TPWM_Mode16Class>(Source, *this));
}

// The call goes from here to the member, so the member must not be implemented through this
// function.
TRegisterBlock PWM_Mode16_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode16Class& model) {
    return model.BuildRegdata(scan, dpara);
}

void PWM_Mode16_ParseRegdata(TPWM_Mode16Class& model, std::span<const std::uint8_t> params) {
    model.ParseRegdata(params);
}

}  // namespace kav::cfg
