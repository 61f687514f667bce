/*
 * Specialises the shared colour-word model by its three starting words alone; copying, building
 * and parsing are handed to the shared helpers.
 */
#include "config/model/registers/pwm_mode5.h"

namespace kav::cfg {

// The words passed to the base are all that this constructor adds.
TPWM_Mode5Class::TPWM_Mode5Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_ColourWordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, {0x836B, 0x886B, 0x886B}) {}

void TPWM_Mode5Class::Assign(const TPersistent& Source) {
    CopyColourWords(AssignSource<TPWM_Mode5Class>(Source, *this));
}

TRegisterBlock TPWM_Mode5Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode5_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode5Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode5_ParseRegdata(*this, params);
}

// Both arguments are there to match the other modes' builders; equal models give equal blocks
// whatever is passed.
TRegisterBlock PWM_Mode5_BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/,
                                      const TPWM_Mode5Class& model) {
    return BuildColourWordBlock(model);
}

void PWM_Mode5_ParseRegdata(TPWM_Mode5Class& model, std::span<const std::uint8_t> params) {
    ParseColourWordBlock(model, params);
}

}  // namespace kav::cfg
