#include "config/model/registers/pwm_mode3.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

namespace {

constexpr std::int64_t kMode3GainMax = 31;

std::int64_t GainMax(pugi::xml_node chip) {
    const ChipDefaults defaults(chip);
    return defaults.Int(chip, "CurrentGain_Max", kMode3GainMax);
}

}  // namespace

TPWM_Mode3Class::TPWM_Mode3Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_GClkModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    {
        const ChipDefaults chip(chiptypenode);
        if (chip.HasEntry()) {
            const pugi::xml_node reg1 = chip.Group("reg1");
            const pugi::xml_node other = chip.Group("other");
            reg1_CurrentGain_R = chip.Byte(reg1, "reg1_CurrentGain_R", 31);
            reg1_CurrentGain_G = chip.Byte(reg1, "reg1_CurrentGain_G", 31);
            reg1_CurrentGain_B = chip.Byte(reg1, "reg1_CurrentGain_B", 31);
            reg1_Gain_Sync = chip.Flag(reg1, "reg1_Gain_Sync", 1);
            reg1_DataUpdateMode = chip.Byte(reg1, "reg1_DataUpdateMode", 0);
            reg1_OEUpdateMode = chip.Byte(reg1, "reg1_OEUpdateMode", 0);
            reg1_Red_Compensation = chip.Byte(reg1, "reg1_Red_Compensation", 5);
            reg1_Green_Compensation = chip.Byte(reg1, "reg1_Green_Compensation", 5);
            reg1_Blue_Compensation = chip.Byte(reg1, "reg1_Blue_Compensation", 5);
            reg1_Red_Crossflow = chip.Byte(reg1, "reg1_Red_Crossflow", 0);
            reg1_Green_Crossflow = chip.Byte(reg1, "reg1_Green_Crossflow", 0);
            reg1_Blue_Crossflow = chip.Byte(reg1, "reg1_Blue_Crossflow", 0);
            reg1_Red_Blanking = chip.Byte(reg1, "reg1_Red_Blanking", 2);
            reg1_Green_Blanking = chip.Byte(reg1, "reg1_Green_Blanking", 2);
            reg1_Blue_Blanking = chip.Byte(reg1, "reg1_Blue_Blanking", 2);
            Enable_Gain_Reset = chip.Flag(other, "Enable_Gain_Reset", 0);
            Gain_Reset_R = chip.Flag(other, "Gain_Reset_R", 1);
            Gain_Reset_G = chip.Flag(other, "Gain_Reset_G", 1);
            Gain_Reset_B = chip.Flag(other, "Gain_Reset_B", 1);
        }
    }
    SetGClkSettings(3, 3, 6);
    Decrease = 0;
}

tag_PWMMode6_Accelerate TPWM_Mode3Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode6_Accelerate>(kMode3Accelerate, 0, rxc_dpara);
}

std::uint32_t TPWM_Mode3Class::GclkCycles() const {
    return Get_Accelerate(OwnerDpara()).GCLKCycles;
}

void TPWM_Mode3Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode3Class>(Source, *this);
    reg1_CurrentGain_R = s.reg1_CurrentGain_R;
    reg1_CurrentGain_G = s.reg1_CurrentGain_G;
    reg1_CurrentGain_B = s.reg1_CurrentGain_B;
    reg1_Gain_Sync = s.reg1_Gain_Sync;
    Enable_Gain_Reset = s.Enable_Gain_Reset;
    Gain_Reset_R = s.Gain_Reset_R;
    Gain_Reset_G = s.Gain_Reset_G;
    Gain_Reset_B = s.Gain_Reset_B;
    reg1_DataUpdateMode = s.reg1_DataUpdateMode;
    reg1_OEUpdateMode = s.reg1_OEUpdateMode;
    reg1_Red_Compensation = s.reg1_Red_Compensation;
    reg1_Green_Compensation = s.reg1_Green_Compensation;
    reg1_Blue_Compensation = s.reg1_Blue_Compensation;
    reg1_Red_Crossflow = s.reg1_Red_Crossflow;
    reg1_Green_Crossflow = s.reg1_Green_Crossflow;
    reg1_Blue_Crossflow = s.reg1_Blue_Crossflow;
    reg1_Red_Blanking = s.reg1_Red_Blanking;
    reg1_Green_Blanking = s.reg1_Green_Blanking;
    reg1_Blue_Blanking = s.reg1_Blue_Blanking;
    Decrease = s.Decrease;
}

TRegisterBlock TPWM_Mode3Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode3_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode3Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode3_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode3_BuildRegdata(const ScanJson& /*scan*/, const TRxc_DPARA& /*dpara*/,
                                      const TPWM_Mode3Class& model) {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength45);
    if (model.Enable_Gain_Reset) block[kFlagsByte] |= kFlagGainReset;
    PutGClkTimingFigures(block, model);
    const std::int64_t gainMax = GainMax(model.m_ChipTypeNode());
    const tag_PWMMode6_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    const auto base = static_cast<std::uint16_t>(
        ((model.reg1_Red_Compensation << 13) & 0xE000) + ((acc.AccelerateValue << 11) & 0x1800) +
        ((model.reg1_DataUpdateMode << 10) & 0x400) + ((model.reg1_OEUpdateMode << 9) & 0x200) +
        ((model.reg1_Red_Crossflow << 2) & 0x0C) + (model.reg1_Red_Blanking & 3));
    const std::uint8_t gains[3] = {model.reg1_CurrentGain_R, model.reg1_CurrentGain_G,
                                   model.reg1_CurrentGain_B};
    const bool resets[3] = {model.Gain_Reset_R, model.Gain_Reset_G, model.Gain_Reset_B};
    for (int colour = RegRed; colour <= RegBlue; ++colour) {
        PutWord(block, RegisterWordOffset(1, colour),
                static_cast<std::uint16_t>(base + ((gains[colour] << 4) & 0x1F0)));
        const auto preset =
            static_cast<std::uint16_t>(base + (resets[colour] ? 0 : ((gainMax << 4) & 0x1F0)));
        PutWord(block, RegisterWordOffset(0, colour), preset);
    }
    return block;
}

void PWM_Mode3_ParseRegdata(TPWM_Mode3Class& model, std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    model.Enable_Gain_Reset = (block[kFlagsByte] & kFlagGainReset) != 0;
    const std::int64_t gainMax = GainMax(model.m_ChipTypeNode());
    auto gainOf = [&](int group, int colour) {
        return static_cast<std::uint8_t>((GetWord(block, RegisterWordOffset(group, colour)) >> 4) & 0x1F);
    };
    model.Gain_Reset_R = gainOf(0, RegRed) != gainMax;
    model.Gain_Reset_G = gainOf(0, RegGreen) != gainMax;
    model.Gain_Reset_B = gainOf(0, RegBlue) != gainMax;
    model.reg1_CurrentGain_R = gainOf(1, RegRed);
    model.reg1_CurrentGain_G = gainOf(1, RegGreen);
    model.reg1_CurrentGain_B = gainOf(1, RegBlue);
}

}  // namespace kav::cfg
