/*
 * Fills the mode 2 model from the chip-type node and translates it to and from the register block.
 * One field table drives both the constructor and Assign. The two member functions for register
 * data only forward to the free functions below, which use the same byte positions and flag bits,
 * so moving a value in one of them needs the same move in the other.
 */
#include "config/model/registers/pwm_mode2.h"

#include "config/model/registers/register_fields.h"

namespace kav::cfg {

namespace {

// Rows give section, attribute, default and target member. A setting added here is read by the
// constructor and copied by Assign without further code.
constexpr TRegisterField<TPWM_Mode2Class> kMode2Fields[] = {
    {"reg1", "reg1_CurrentGain_R", 63, &TPWM_Mode2Class::reg1_CurrentGain_R},
    {"reg1", "reg1_CurrentGain_G", 63, &TPWM_Mode2Class::reg1_CurrentGain_G},
    {"reg1", "reg1_CurrentGain_B", 63, &TPWM_Mode2Class::reg1_CurrentGain_B},
    {"reg1", "reg1_Gain_Sync", 1, &TPWM_Mode2Class::reg1_Gain_Sync},
    {"reg2", "reg2_Red", 0xE302, &TPWM_Mode2Class::reg2_Red},
    {"reg2", "reg2_Green", 0x2902, &TPWM_Mode2Class::reg2_Green},
    {"reg2", "reg2_Blue", 0xCD02, &TPWM_Mode2Class::reg2_Blue},
    {"reg2", "Enabled_Open_Circ", 1, &TPWM_Mode2Class::Enabled_Open_Circ},
    {"other", "Enable_Gain_Reset", 0, &TPWM_Mode2Class::Enable_Gain_Reset},
    {"other", "Gain_Reset_R", 1, &TPWM_Mode2Class::Gain_Reset_R},
    {"other", "Gain_Reset_G", 1, &TPWM_Mode2Class::Gain_Reset_G},
    {"other", "Gain_Reset_B", 1, &TPWM_Mode2Class::Gain_Reset_B},
    {"other", "Low_Ash1", 0, &TPWM_Mode2Class::Low_Ash1},
    {"other", "Low_Ash2", 0, &TPWM_Mode2Class::Low_Ash2},
};

}  // namespace

TPWM_Mode2Class::TPWM_Mode2Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_CurrentGainModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    ReadRegisterFields(*this, chiptypenode, kMode2Fields);
    // The values set from here on have no row in the field table, so they start out fixed.
    SetGClkSettings(3, 3, 6);
    Normal_Mode = true;
    Decrease = 0;
}

void TPWM_Mode2Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode2Class>(Source, *this);
    CopyRegisterFields(*this, s, kMode2Fields);
    // Members without a table row have to be copied by hand.
    Normal_Mode = s.Normal_Mode;
    GClk_LevelL = s.GClk_LevelL;
    GClk_LevelH = s.GClk_LevelH;
    Decrease = s.Decrease;
}

TRegisterBlock TPWM_Mode2Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode2_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode2Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode2_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode2_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode2Class& model) {
    const tag_PWMMode6_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    // The masks do not overlap, so adding the parts cannot carry: bits 15-13 hold 16 minus the
    // gray scale, bits 12-11 the acceleration code, bits 10-6 the scan field. Bits 5-0 stay clear
    // for the gain. A Gray_Scale_HR of 13 gives 3 << 13 = 0x6000; the three bits can tell 9 to 16
    // apart.
    const auto base =
        static_cast<std::uint16_t>((((16 - dpara.Gray_Scale_HR) << 13) & 0xE000) +
                                   ((acc.AccelerateValue << 11) & 0x1800) + ScanField(scan, 6, 0x07C0));
    TRegisterBlock block = model.BuildGainBlock(
        {base, base, base}, {model.reg1_CurrentGain_R, model.reg1_CurrentGain_G, model.reg1_CurrentGain_B});
    if (model.Enabled_Open_Circ) block[kFlagsByte] |= kFlagOpenCircuit;
    block[kLowAsh1Byte] = model.Low_Ash1;
    block[kLowAsh2Byte] = model.Low_Ash2;
    PutGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    return block;
}

void PWM_Mode2_ParseRegdata(TPWM_Mode2Class& model, std::span<const std::uint8_t> params) {
    // Gray scale, acceleration and scan bits of the register-1 words are not taken back into the
    // model here.
    const auto block = model.ParseGainBlock(params);
    model.Enabled_Open_Circ = (block[kFlagsByte] & kFlagOpenCircuit) != 0;
    model.Low_Ash1 = block[kLowAsh1Byte];
    model.Low_Ash2 = block[kLowAsh2Byte];
    model.reg1_CurrentGain_R = WorkingGain(block, RegRed);
    model.reg1_CurrentGain_G = WorkingGain(block, RegGreen);
    model.reg1_CurrentGain_B = WorkingGain(block, RegBlue);
    GetGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
}

}  // namespace kav::cfg
