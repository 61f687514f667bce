/*
 * Holds the mode 3 settings and packs them into, or recovers them from, the register block. The
 * constructor and Assign work from one field table, while the acceleration record feeds both the
 * cycle count given to the base class and two bits of the register-1 words. Building puts the flag
 * and timing figures first and then the words of each colour. Parsing recovers only the gain side,
 * so the other register-1 settings keep the values the model had before.
 */
#include "config/model/registers/pwm_mode3.h"

#include "config/model/registers/chip_defaults.h"
#include "config/model/registers/gain_words.h"
#include "config/model/registers/register_fields.h"

namespace kav::cfg {

namespace {

// Fallback for chips that do not state CurrentGain_Max; 31 is also the largest value a 5-bit gain
// can hold.
constexpr std::int64_t kMode3GainMax = 31;
// The 5-bit gain sits in bits 8-4 of the register-1 words.
constexpr TGainField kMode3Gain{4, 0x01F0};

// Building and parsing both get the maximum from here, so a preset is judged against the same
// limit it was written with.
std::int64_t GainMax(pugi::xml_node chip) {
    const ChipDefaults defaults(chip);
    return defaults.Int(chip, "CurrentGain_Max", kMode3GainMax);
}

// The member names in the rows serve reading and copying alike; Decrease has no row and is handled
// separately in the constructor and in Assign.
constexpr TRegisterField<TPWM_Mode3Class> kMode3Fields[] = {
    {"reg1", "reg1_CurrentGain_R", 31, &TPWM_Mode3Class::reg1_CurrentGain_R},
    {"reg1", "reg1_CurrentGain_G", 31, &TPWM_Mode3Class::reg1_CurrentGain_G},
    {"reg1", "reg1_CurrentGain_B", 31, &TPWM_Mode3Class::reg1_CurrentGain_B},
    {"reg1", "reg1_Gain_Sync", 1, &TPWM_Mode3Class::reg1_Gain_Sync},
    {"reg1", "reg1_DataUpdateMode", 0, &TPWM_Mode3Class::reg1_DataUpdateMode},
    {"reg1", "reg1_OEUpdateMode", 0, &TPWM_Mode3Class::reg1_OEUpdateMode},
    {"reg1", "reg1_Red_Compensation", 5, &TPWM_Mode3Class::reg1_Red_Compensation},
    {"reg1", "reg1_Green_Compensation", 5, &TPWM_Mode3Class::reg1_Green_Compensation},
    {"reg1", "reg1_Blue_Compensation", 5, &TPWM_Mode3Class::reg1_Blue_Compensation},
    {"reg1", "reg1_Red_Crossflow", 0, &TPWM_Mode3Class::reg1_Red_Crossflow},
    {"reg1", "reg1_Green_Crossflow", 0, &TPWM_Mode3Class::reg1_Green_Crossflow},
    {"reg1", "reg1_Blue_Crossflow", 0, &TPWM_Mode3Class::reg1_Blue_Crossflow},
    {"reg1", "reg1_Red_Blanking", 2, &TPWM_Mode3Class::reg1_Red_Blanking},
    {"reg1", "reg1_Green_Blanking", 2, &TPWM_Mode3Class::reg1_Green_Blanking},
    {"reg1", "reg1_Blue_Blanking", 2, &TPWM_Mode3Class::reg1_Blue_Blanking},
    {"other", "Enable_Gain_Reset", 0, &TPWM_Mode3Class::Enable_Gain_Reset},
    {"other", "Gain_Reset_R", 1, &TPWM_Mode3Class::Gain_Reset_R},
    {"other", "Gain_Reset_G", 1, &TPWM_Mode3Class::Gain_Reset_G},
    {"other", "Gain_Reset_B", 1, &TPWM_Mode3Class::Gain_Reset_B},
};

}  // namespace

TPWM_Mode3Class::TPWM_Mode3Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_GClkModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    ReadRegisterFields(*this, chiptypenode, kMode3Fields);
    SetGClkSettings(3, 3, 6);
    Decrease = 0;
}

// Index 0 selects the default row. The parameters are passed by non-const reference because the
// lookup may correct them.
tag_PWMMode6_Accelerate TPWM_Mode3Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode6_Accelerate>(kMode3Accelerate, 0, rxc_dpara);
}

std::uint32_t TPWM_Mode3Class::GclkCycles() const {
    return Get_Accelerate(OwnerDpara()).GCLKCycles;
}

void TPWM_Mode3Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode3Class>(Source, *this);
    CopyRegisterFields(*this, s, kMode3Fields);
    Decrease = s.Decrease;
}

TRegisterBlock TPWM_Mode3Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode3_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode3Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode3_ParseRegdata(*this, params);
}

// The scan description and the parameter argument do not influence the result: acceleration comes
// from the owner's parameters and everything else from the model.
TRegisterBlock PWM_Mode3_BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/,
                                      const TPWM_Mode3Class& model) {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength45);
    if (model.Enable_Gain_Reset) block[kFlagsByte] |= kFlagGainReset;
    PutGClkTimingFigures(block, model);
    const std::int64_t gainMax = GainMax(model.m_ChipTypeNode());
    const tag_PWMMode6_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    // Together with the gain in bits 8-4 these masks cover all 16 bits without overlap:
    // compensation in 15-13, acceleration in 12-11, data update in 10, OE update in 9, crossflow
    // in 3-2, blanking in 1-0. The default compensation 5 and blanking 2 give 0xA000 + 2 = 0xA002
    // before the acceleration code, and a gain of 31 adds 0x01F0 to make 0xA1F2.
    const auto base = static_cast<std::uint16_t>(
        ((model.reg1_Red_Compensation << 13) & 0xE000) + ((acc.AccelerateValue << 11) & 0x1800) +
        ((model.reg1_DataUpdateMode << 10) & 0x400) + ((model.reg1_OEUpdateMode << 9) & 0x200) +
        ((model.reg1_Red_Crossflow << 2) & 0x0C) + (model.reg1_Red_Blanking & 3));
    const std::uint8_t gains[3] = {model.reg1_CurrentGain_R, model.reg1_CurrentGain_G,
                                   model.reg1_CurrentGain_B};
    const bool resets[3] = {model.Gain_Reset_R, model.Gain_Reset_G, model.Gain_Reset_B};
    // The colour constants index both arrays, so they must run from 0 to 2 in the order red,
    // green, blue used above.
    for (int colour = RegRed; colour <= RegBlue; ++colour)
        PutCurrentGainWords(block, colour, base, gains[colour], resets[colour], gainMax, kMode3Gain);
    return block;
}

void PWM_Mode3_ParseRegdata(TPWM_Mode3Class& model, std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    model.Enable_Gain_Reset = (block[kFlagsByte] & kFlagGainReset) != 0;
    const std::int64_t gainMax = GainMax(model.m_ChipTypeNode());
    // The reset switches are not stored as bits of their own; each is worked out from the colour's
    // preset word and the gain maximum.
    model.Gain_Reset_R = GainResetFromPreset(block, RegRed, gainMax, kMode3Gain);
    model.Gain_Reset_G = GainResetFromPreset(block, RegGreen, gainMax, kMode3Gain);
    model.Gain_Reset_B = GainResetFromPreset(block, RegBlue, gainMax, kMode3Gain);
    model.reg1_CurrentGain_R = WorkingGain(block, RegRed, kMode3Gain);
    model.reg1_CurrentGain_G = WorkingGain(block, RegGreen, kMode3Gain);
    model.reg1_CurrentGain_B = WorkingGain(block, RegBlue, kMode3Gain);
}

}  // namespace kav::cfg
