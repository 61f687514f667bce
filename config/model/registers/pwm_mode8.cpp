/*
 * Supplies the shared GCLK word model with this mode's acceleration table and starting value, and
 * leaves the word handling to that base.
 */
#include "config/model/registers/pwm_mode8.h"

namespace kav::cfg {

TPWM_Mode8Class::TPWM_Mode8Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_GClkWordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    // The returned record is not needed; the call is made for its correction of an unknown
    // Scan_Rate_HR in the owner's parameters.
    Get_Accelerate(OwnerDpara());
    ReadWords(0x06B0);
}

tag_PWMMode7_Accelerate TPWM_Mode8Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode7_Accelerate>(kMode8Accelerate, 0, rxc_dpara);
}

std::uint32_t TPWM_Mode8Class::GclkCycles() const {
    return Get_Accelerate(OwnerDpara()).GCLKCycles;
}

void TPWM_Mode8Class::Assign(const TPersistent& Source) {
    CopyWords(AssignSource<TPWM_Mode8Class>(Source, *this));
}

// Here the function calls the method, the reverse of modes 2 to 7; a ParseRegdata that forwarded
// back to it would recurse without end.
void PWM_Mode8_ParseRegdata(TPWM_Mode8Class& model, std::span<const std::uint8_t> params) {
    model.ParseRegdata(params);
}

}  // namespace kav::cfg
