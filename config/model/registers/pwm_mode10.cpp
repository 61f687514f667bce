/*
 * Gives the GCLK-word base class a fixed budget of 1024 cycles from a one-row acceleration table;
 * reading, copying and parsing the words stay in the base.
 */
#include "config/model/registers/pwm_mode10.h"

namespace kav::cfg {

TPWM_Mode10Class::TPWM_Mode10Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_GClkWordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    // The returned record is dropped: the call serves to correct Scan_Rate_HR in the owner's
    // parameters before the words are read.
    Get_Accelerate(OwnerDpara());
    ReadWords(0x02B0);
}

tag_PWMMode10_Accelerate TPWM_Mode10Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode10_Accelerate>(kMode10Accelerate, 0, rxc_dpara);
}

std::uint32_t TPWM_Mode10Class::GclkCycles() const {
    return Get_Accelerate(OwnerDpara()).GCLKCycles;
}

void TPWM_Mode10Class::Assign(const TPersistent& Source) {
    CopyWords(AssignSource<TPWM_Mode10Class>(Source, *this));
}

void PWM_Mode10_ParseRegdata(TPWM_Mode10Class& model, std::span<const std::uint8_t> params) {
    model.ParseRegdata(params);
}

}  // namespace kav::cfg
