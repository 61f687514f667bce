#include "config/model/registers/pwm_mode6.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

namespace {

std::uint16_t WithAccelerate(std::uint16_t word, std::uint8_t accelerateValue) {
    return static_cast<std::uint16_t>((word & 0xE7FF) | ((accelerateValue << 11) & 0x1800));
}

}  // namespace

TPWM_Mode6Class::TPWM_Mode6Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_CurrentGainModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    const std::uint8_t acc = Get_Accelerate(OwnerDpara()).AccelerateValue;
    {
        const ChipDefaults chip(chiptypenode);
        if (chip.HasEntry()) {
            const pugi::xml_node reg1 = chip.Group("reg1");
            const pugi::xml_node reg2 = chip.Group("reg2");
            const pugi::xml_node reg3 = chip.Group("reg3");
            const pugi::xml_node other = chip.Group("other");
            Defreg1_Reserved0 = chip.Byte(reg1, "Defreg1_Reserved0", 2);
            reg1_Gain_Sync = chip.Flag(reg1, "reg1_Gain_Sync", 1);
            reg1_Red = chip.Word(reg1, "reg1_Red", 0x53EB);
            reg1_Green = chip.Word(reg1, "reg1_Green", 0x53EB);
            reg1_Blue = chip.Word(reg1, "reg1_Blue", 0x53EB);
            reg2_Red = chip.Word(reg2, "reg2_Red", 0xF1A3);
            reg2_Green = chip.Word(reg2, "reg2_Green", 0xD1A3);
            reg2_Blue = chip.Word(reg2, "reg2_Blue", 0x51A3);
            reg3_Red = chip.Word(reg3, "reg3_Red", 0x0012);
            reg3_Green = chip.Word(reg3, "reg3_Green", 0x0012);
            reg3_Blue = chip.Word(reg3, "reg3_Blue", 0x0012);
            Enable_Gain_Reset = chip.Flag(other, "Enable_Gain_Reset", 0);
            Gain_Reset_R = chip.Flag(other, "Gain_Reset_R", 1);
            Gain_Reset_G = chip.Flag(other, "Gain_Reset_G", 1);
            Gain_Reset_B = chip.Flag(other, "Gain_Reset_B", 1);
        }
    }
    reg1_Red = WithAccelerate(reg1_Red, acc);
    reg1_Green = WithAccelerate(reg1_Green, acc);
    reg1_Blue = WithAccelerate(reg1_Blue, acc);
    SetGClkSettings(3, 3, 6);
    Normal_Mode = true;
    Decrease = 0;
}

void TPWM_Mode6Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode6Class>(Source, *this);
    Defreg1_Reserved0 = s.Defreg1_Reserved0;
    reg1_Gain_Sync = s.reg1_Gain_Sync;
    Enable_Gain_Reset = s.Enable_Gain_Reset;
    Gain_Reset_R = s.Gain_Reset_R;
    Gain_Reset_G = s.Gain_Reset_G;
    Gain_Reset_B = s.Gain_Reset_B;
    reg1_Red = s.reg1_Red;
    reg1_Green = s.reg1_Green;
    reg1_Blue = s.reg1_Blue;
    reg2_Red = s.reg2_Red;
    reg2_Green = s.reg2_Green;
    reg2_Blue = s.reg2_Blue;
    reg3_Red = s.reg3_Red;
    reg3_Green = s.reg3_Green;
    reg3_Blue = s.reg3_Blue;
    GClk_LevelL = s.GClk_LevelL;
    GClk_LevelH = s.GClk_LevelH;
    Normal_Mode = s.Normal_Mode;
    Decrease = s.Decrease;
}

TRegisterBlock TPWM_Mode6Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode6_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode6Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode6_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode6_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& /*dpara*/,
                                      const TPWM_Mode6Class& model) {
    TRegisterBlock block = NewRegisterBlock(kRegisterBlockLength45);
    if (model.Enable_Gain_Reset) block[kFlagsByte] |= kFlagGainReset;
    if (((model.reg2_Red | model.reg2_Green | model.reg2_Blue) & 0x40) != 0)
        block[kFlagsByte] |= kFlagOpenCircuit;
    PutTimingFigures(block, model.Scan_Sessions(), model.Line_ScanTime(), model.GClk_LevelL,
                     model.GClk_LevelH);
    const std::int64_t gainMax = ChipDefaults(model.m_ChipTypeNode()).CurrentGainMax();
    const tag_PWMMode6_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    const std::uint16_t words[3] = {model.reg1_Red, model.reg1_Green, model.reg1_Blue};
    const bool resets[3] = {model.Gain_Reset_R, model.Gain_Reset_G, model.Gain_Reset_B};
    for (int colour = RegRed; colour <= RegBlue; ++colour) {
        const auto gain = static_cast<std::uint8_t>(words[colour] & 0x3F);
        // Outside normal mode the stored word goes out as it is, gain bits included.
        const auto base = model.Normal_Mode
                              ? static_cast<std::uint16_t>(((model.Defreg1_Reserved0 << 13) & 0xE000) +
                                                           ((acc.AccelerateValue << 11) & 0x1800) +
                                                           ScanField(scan, 6, 0x07C0))
                              : static_cast<std::uint16_t>(words[colour] & ~0x3F);
        PutCurrentGainWords(block, colour, base, gain, resets[colour], gainMax);
    }
    PutWord(block, RegisterWordOffset(2, RegRed), model.reg2_Red);
    PutWord(block, RegisterWordOffset(2, RegGreen), model.reg2_Green);
    PutWord(block, RegisterWordOffset(2, RegBlue), model.reg2_Blue);
    PutWord(block, RegisterWordOffset(3, RegRed), model.reg3_Red);
    PutWord(block, RegisterWordOffset(3, RegGreen), model.reg3_Green);
    PutWord(block, RegisterWordOffset(3, RegBlue), model.reg3_Blue);
    return block;
}

void PWM_Mode6_ParseRegdata(TPWM_Mode6Class& model, std::span<const std::uint8_t> params) {
    const auto block = ReadbackBlock(params, kRegisterBlockLength45);
    model.Enable_Gain_Reset = (block[kFlagsByte] & kFlagGainReset) != 0;
    model.GClk_LevelL = block[kGClkLevelLByte];
    model.GClk_LevelH = block[kGClkLevelHByte];
    const std::int64_t gainMax = ChipDefaults(model.m_ChipTypeNode()).CurrentGainMax();
    model.Gain_Reset_R = GainResetFromPreset(block, RegRed, gainMax);
    model.Gain_Reset_G = GainResetFromPreset(block, RegGreen, gainMax);
    model.Gain_Reset_B = GainResetFromPreset(block, RegBlue, gainMax);
    model.reg1_Red = GetWord(block, RegisterWordOffset(1, RegRed));
    model.reg1_Green = GetWord(block, RegisterWordOffset(1, RegGreen));
    model.reg1_Blue = GetWord(block, RegisterWordOffset(1, RegBlue));
    model.reg2_Red = GetWord(block, RegisterWordOffset(2, RegRed));
    model.reg2_Green = GetWord(block, RegisterWordOffset(2, RegGreen));
    model.reg2_Blue = GetWord(block, RegisterWordOffset(2, RegBlue));
    model.reg3_Red = GetWord(block, RegisterWordOffset(3, RegRed));
    model.reg3_Green = GetWord(block, RegisterWordOffset(3, RegGreen));
    model.reg3_Blue = GetWord(block, RegisterWordOffset(3, RegBlue));
}

}  // namespace kav::cfg
