#include "config/model/registers/pwm_mode2.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

TPWM_Mode2Class::TPWM_Mode2Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_CurrentGainModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    {
        const ChipDefaults chip(chiptypenode);
        if (chip.HasEntry()) {
            const pugi::xml_node reg1 = chip.Group("reg1");
            const pugi::xml_node reg2 = chip.Group("reg2");
            const pugi::xml_node other = chip.Group("other");
            reg1_CurrentGain_R = chip.Byte(reg1, "reg1_CurrentGain_R", 63);
            reg1_CurrentGain_G = chip.Byte(reg1, "reg1_CurrentGain_G", 63);
            reg1_CurrentGain_B = chip.Byte(reg1, "reg1_CurrentGain_B", 63);
            reg1_Gain_Sync = chip.Flag(reg1, "reg1_Gain_Sync", 1);
            reg2_Red = chip.Word(reg2, "reg2_Red", 0xE302);
            reg2_Green = chip.Word(reg2, "reg2_Green", 0x2902);
            reg2_Blue = chip.Word(reg2, "reg2_Blue", 0xCD02);
            Enabled_Open_Circ = chip.Flag(reg2, "Enabled_Open_Circ", 1);
            Enable_Gain_Reset = chip.Flag(other, "Enable_Gain_Reset", 0);
            Gain_Reset_R = chip.Flag(other, "Gain_Reset_R", 1);
            Gain_Reset_G = chip.Flag(other, "Gain_Reset_G", 1);
            Gain_Reset_B = chip.Flag(other, "Gain_Reset_B", 1);
            Low_Ash1 = chip.Byte(other, "Low_Ash1", 0);
            Low_Ash2 = chip.Byte(other, "Low_Ash2", 0);
        }
    }
    SetGClkSettings(3, 3, 6);
    Normal_Mode = true;
    Decrease = 0;
}

void TPWM_Mode2Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode2Class>(Source, *this);
    reg1_CurrentGain_R = s.reg1_CurrentGain_R;
    reg1_CurrentGain_G = s.reg1_CurrentGain_G;
    reg1_CurrentGain_B = s.reg1_CurrentGain_B;
    reg1_Gain_Sync = s.reg1_Gain_Sync;
    Enable_Gain_Reset = s.Enable_Gain_Reset;
    Gain_Reset_R = s.Gain_Reset_R;
    Gain_Reset_G = s.Gain_Reset_G;
    Gain_Reset_B = s.Gain_Reset_B;
    reg2_Red = s.reg2_Red;
    reg2_Green = s.reg2_Green;
    reg2_Blue = s.reg2_Blue;
    Low_Ash1 = s.Low_Ash1;
    Low_Ash2 = s.Low_Ash2;
    Enabled_Open_Circ = s.Enabled_Open_Circ;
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
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength45);
    if (model.Enable_Gain_Reset) block[kFlagsByte] |= kFlagGainReset;
    if (model.Enabled_Open_Circ) block[kFlagsByte] |= kFlagOpenCircuit;
    block[kLowAsh1Byte] = model.Low_Ash1;
    block[kLowAsh2Byte] = model.Low_Ash2;
    PutTimingFigures(block, model.Scan_Sessions(), model.Line_ScanTime(), model.GClk_LevelL,
                     model.GClk_LevelH);
    const std::int64_t gainMax = ChipDefaults(model.m_ChipTypeNode()).CurrentGainMax();
    const tag_PWMMode6_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    const std::uint8_t gains[3] = {model.reg1_CurrentGain_R, model.reg1_CurrentGain_G,
                                   model.reg1_CurrentGain_B};
    const bool resets[3] = {model.Gain_Reset_R, model.Gain_Reset_G, model.Gain_Reset_B};
    for (int colour = RegRed; colour <= RegBlue; ++colour) {
        const auto base =
            static_cast<std::uint16_t>((((16 - dpara.Gray_Scale_HR) << 13) & 0xE000) +
                                       ((acc.AccelerateValue << 11) & 0x1800) + ScanField(scan, 6, 0x07C0));
        PutCurrentGainWords(block, colour, base, gains[colour], resets[colour], gainMax);
    }
    PutWord(block, RegisterWordOffset(2, RegRed), model.reg2_Red);
    PutWord(block, RegisterWordOffset(2, RegGreen), model.reg2_Green);
    PutWord(block, RegisterWordOffset(2, RegBlue), model.reg2_Blue);
    return block;
}

void PWM_Mode2_ParseRegdata(TPWM_Mode2Class& model, std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    model.Enable_Gain_Reset = (block[kFlagsByte] & kFlagGainReset) != 0;
    model.Enabled_Open_Circ = (block[kFlagsByte] & kFlagOpenCircuit) != 0;
    model.Low_Ash1 = block[kLowAsh1Byte];
    model.Low_Ash2 = block[kLowAsh2Byte];
    model.GClk_LevelL = block[kGClkLevelLByte];
    model.GClk_LevelH = block[kGClkLevelHByte];
    const std::int64_t gainMax = ChipDefaults(model.m_ChipTypeNode()).CurrentGainMax();
    model.Gain_Reset_R = GainResetFromPreset(block, RegRed, gainMax);
    model.Gain_Reset_G = GainResetFromPreset(block, RegGreen, gainMax);
    model.Gain_Reset_B = GainResetFromPreset(block, RegBlue, gainMax);
    model.reg1_CurrentGain_R = GetWord(block, RegisterWordOffset(1, RegRed)) & 0x3F;
    model.reg1_CurrentGain_G = GetWord(block, RegisterWordOffset(1, RegGreen)) & 0x3F;
    model.reg1_CurrentGain_B = GetWord(block, RegisterWordOffset(1, RegBlue)) & 0x3F;
    model.reg2_Red = GetWord(block, RegisterWordOffset(2, RegRed));
    model.reg2_Green = GetWord(block, RegisterWordOffset(2, RegGreen));
    model.reg2_Blue = GetWord(block, RegisterWordOffset(2, RegBlue));
}

}  // namespace kav::cfg
