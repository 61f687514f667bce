/*
 * Maps mode 1 between catalog, members and register block. One field table drives both the catalog
 * read and the copy in Assign, so a member listed there takes part in both. Building composes a
 * base word common to the three colours, lets BuildGainBlock add gains and timing, and then writes
 * the register-2 words. Parsing restores the gains, the reset flags, the GCLK levels and the
 * register-2 words, but not the fields of the base word.
 */
#include "config/model/registers/pwm_mode1.h"

#include "config/model/registers/register_fields.h"

namespace kav::cfg {

namespace {

// Attribute defaults of the catalog entry; without an entry the members keep their built-in values.
constexpr TRegisterField<TPWM_Mode1Class> kMode1Fields[] = {
    {"reg1", "reg1_CurrentGain_R", 63, &TPWM_Mode1Class::reg1_CurrentGain_R},
    {"reg1", "reg1_CurrentGain_G", 63, &TPWM_Mode1Class::reg1_CurrentGain_G},
    {"reg1", "reg1_CurrentGain_B", 63, &TPWM_Mode1Class::reg1_CurrentGain_B},
    {"reg1", "reg1_Gain_Sync", 1, &TPWM_Mode1Class::reg1_Gain_Sync},
    {"reg1", "Reserved0", 0, &TPWM_Mode1Class::reg1_Reserved0},
    {"reg2", "reg2_Red", 0xE302, &TPWM_Mode1Class::reg2_Red},
    {"reg2", "reg2_Green", 0x2902, &TPWM_Mode1Class::reg2_Green},
    {"reg2", "reg2_Blue", 0xCD02, &TPWM_Mode1Class::reg2_Blue},
    {"other", "Enable_Gain_Reset", 0, &TPWM_Mode1Class::Enable_Gain_Reset},
    {"other", "Gain_Reset_R", 1, &TPWM_Mode1Class::Gain_Reset_R},
    {"other", "Gain_Reset_G", 1, &TPWM_Mode1Class::Gain_Reset_G},
    {"other", "Gain_Reset_B", 1, &TPWM_Mode1Class::Gain_Reset_B},
};

}  // namespace

TPWM_Mode1Class::TPWM_Mode1Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_CurrentGainModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    ReadRegisterFields(*this, chiptypenode, kMode1Fields);
    SetGClkSettings(3, 3, 6);
    Decrease = 0;
}

void TPWM_Mode1Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode1Class>(Source, *this);
    // Covers the members in the table; anything outside it, like the levels and Decrease, needs
    // its own line here.
    CopyRegisterFields(*this, s, kMode1Fields);
    GClk_LevelL = s.GClk_LevelL;
    GClk_LevelH = s.GClk_LevelH;
    Decrease = s.Decrease;
}

TRegisterBlock TPWM_Mode1Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return BuildPwmMode1Registers(scan, dpara, *this);
}

void TPWM_Mode1Class::ParseRegdata(std::span<const std::uint8_t> params) {
    LoadPwmMode1FromReadback(*this, params);
}

TRegisterBlock BuildPwmMode1Registers(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode1Class& model) {
    // The lookup may rewrite an unknown scan rate, so it takes the model's own parameters and not
    // the const dpara, which supplies just the grey scale.
    const tag_PWMMode6_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    // The fields occupy bits 15-13, 12-11, 10-7 and 6 without overlap, so adding equals ORing, and
    // bits 5-0 stay clear for the gain. Grey scale 14, AccelerateValue 2, scan 16 and a clear
    // reserved bit give 0x4000 + 0x1000 + 0x0780 = 0x5780; gain 63 makes the working word 0x57BF.
    const auto base = static_cast<std::uint16_t>(
        (((16 - dpara.Gray_Scale_HR) << 13) & 0xE000) + ((acc.AccelerateValue << 11) & 0x1800) +
        ScanField(scan, 7, 0x0780) + ((model.reg1_Reserved0 & 1) << 6));
    TRegisterBlock block = model.BuildGainBlock(
        {base, base, base}, {model.reg1_CurrentGain_R, model.reg1_CurrentGain_G, model.reg1_CurrentGain_B});
    // Must follow BuildGainBlock, which starts from a fresh zeroed block.
    PutGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    return block;
}

void LoadPwmMode1FromReadback(TPWM_Mode1Class& model, std::span<const std::uint8_t> params) {
    const auto block = model.ParseGainBlock(params);
    model.reg1_CurrentGain_R = WorkingGain(block, RegRed);
    model.reg1_CurrentGain_G = WorkingGain(block, RegGreen);
    model.reg1_CurrentGain_B = WorkingGain(block, RegBlue);
    GetGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
}

}  // namespace kav::cfg
