/*
 * Adds one blanking switch to the shared colour-word model, which does the building and parsing of
 * the block. The switch is read from the chip-type node and copied by Assign, but parsing a block
 * leaves it unchanged.
 */
#include "config/model/registers/pwm_mode4.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

TPWM_Mode4Class::TPWM_Mode4Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_ColourWordModel(AOwner, AOwnerDpara, chiptypenode, max_chncount, {0x833F, 0x883F, 0x883F}) {
    const pugi::xml_node child = FirstReg2Child(chiptypenode);
    // An empty node tests false, and the switch then keeps its built-in true. A child without the
    // attribute also ends up true, through the fallback 1.
    if (child) reg2_bBlanking = ChipDefaults(chiptypenode).Flag(child, "reg2_bBlanking", 1);
}

void TPWM_Mode4Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode4Class>(Source, *this);
    // The switch lies outside the shared colour words, so CopyColourWords does not cover it.
    reg2_bBlanking = s.reg2_bBlanking;
    CopyColourWords(s);
}

TRegisterBlock TPWM_Mode4Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode4_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode4Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode4_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode4_BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/,
                                      const TPWM_Mode4Class& model) {
    return BuildColourWordBlock(model);
}

void PWM_Mode4_ParseRegdata(TPWM_Mode4Class& model, std::span<const std::uint8_t> params) {
    ParseColourWordBlock(model, params);
}

}  // namespace kav::cfg
