/*
 * Keeps whole register words per colour and converts them to and from the block. The constructor
 * reads the words from the chip-type node and then stamps the acceleration code into register 1.
 * When building, Normal_Mode decides whether the upper register-1 bits are computed afresh or
 * taken from the stored words; the gain always comes from the stored words. Parsing stores the
 * received words whole, without splitting them into fields.
 */
#include "config/model/registers/pwm_mode6.h"

#include "config/model/registers/register_fields.h"

namespace kav::cfg {

namespace {

// Attribute defaults of the catalog entry; without an entry the members keep their built-in values.
constexpr TRegisterField<TPWM_Mode6Class> kMode6Fields[] = {
    {"reg1", "Defreg1_Reserved0", 2, &TPWM_Mode6Class::Defreg1_Reserved0},
    {"reg1", "reg1_Gain_Sync", 1, &TPWM_Mode6Class::reg1_Gain_Sync},
    {"reg1", "reg1_Red", 0x53EB, &TPWM_Mode6Class::reg1_Red},
    {"reg1", "reg1_Green", 0x53EB, &TPWM_Mode6Class::reg1_Green},
    {"reg1", "reg1_Blue", 0x53EB, &TPWM_Mode6Class::reg1_Blue},
    {"reg2", "reg2_Red", 0xF1A3, &TPWM_Mode6Class::reg2_Red},
    {"reg2", "reg2_Green", 0xD1A3, &TPWM_Mode6Class::reg2_Green},
    {"reg2", "reg2_Blue", 0x51A3, &TPWM_Mode6Class::reg2_Blue},
    {"reg3", "reg3_Red", 0x0012, &TPWM_Mode6Class::reg3_Red},
    {"reg3", "reg3_Green", 0x0012, &TPWM_Mode6Class::reg3_Green},
    {"reg3", "reg3_Blue", 0x0012, &TPWM_Mode6Class::reg3_Blue},
    {"other", "Enable_Gain_Reset", 0, &TPWM_Mode6Class::Enable_Gain_Reset},
    {"other", "Gain_Reset_R", 1, &TPWM_Mode6Class::Gain_Reset_R},
    {"other", "Gain_Reset_G", 1, &TPWM_Mode6Class::Gain_Reset_G},
    {"other", "Gain_Reset_B", 1, &TPWM_Mode6Class::Gain_Reset_B},
};

}  // namespace

TPWM_Mode6Class::TPWM_Mode6Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                 std::uint32_t max_chncount)
    : TPWM_CurrentGainModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    const std::uint8_t acc = Get_Accelerate(OwnerDpara()).AccelerateValue;
    ReadRegisterFields(*this, chiptypenode, kMode6Fields);
    // Must follow ReadRegisterFields, which would otherwise overwrite the code. For example,
    // 0x53EB carries 2 in bits 12-11, and with code 0 it becomes 0x43EB.
    reg1_Red = WithAccelerateCode(reg1_Red, acc);
    reg1_Green = WithAccelerateCode(reg1_Green, acc);
    reg1_Blue = WithAccelerateCode(reg1_Blue, acc);
    SetGClkSettings(3, 3, 6);
    Normal_Mode = true;
    Decrease = 0;
}

void TPWM_Mode6Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode6Class>(Source, *this);
    // Register-1 words arrive with the acceleration code of the source model; it is not looked up
    // again for this one.
    CopyRegisterFields(*this, s, kMode6Fields);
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
    const tag_PWMMode6_Accelerate acc = model.Get_Accelerate(model.OwnerDpara());
    const std::uint16_t words[3] = {model.reg1_Red, model.reg1_Green, model.reg1_Blue};
    std::array<std::uint16_t, 3> bases{};
    std::array<std::uint8_t, 3> gains{};
    for (int colour = RegRed; colour <= RegBlue; ++colour) {
        // The low six bits are the gain: 0x53EB gives 0x2B, which is 43. They are split off
        // because BuildGainBlock takes base and gain separately.
        gains[colour] = static_cast<std::uint8_t>(words[colour] & 0x3F);
        // Outside normal mode the stored word goes out as it is, gain bits included.
        bases[colour] = model.Normal_Mode
                            ? static_cast<std::uint16_t>(((model.Defreg1_Reserved0 << 13) & 0xE000) +
                                                         ((acc.AccelerateValue << 11) & 0x1800) +
                                                         ScanField(scan, 6, 0x07C0))
                            : static_cast<std::uint16_t>(words[colour] & ~0x3F);
    }
    TRegisterBlock block = model.BuildGainBlock(bases, gains);
    // The flag has no member of its own here: bit 6 of any one colour's register-2 word is enough
    // to set it. The default words, all ending in 0xA3, leave it clear.
    if (((model.reg2_Red | model.reg2_Green | model.reg2_Blue) & 0x40) != 0)
        block[kFlagsByte] |= kFlagOpenCircuit;
    PutGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    PutGroupWords(block, 3, model.reg3_Red, model.reg3_Green, model.reg3_Blue);
    return block;
}

void PWM_Mode6_ParseRegdata(TPWM_Mode6Class& model, std::span<const std::uint8_t> params) {
    const auto block = model.ParseGainBlock(params);
    // These words include the gain and the scan and acceleration bits as they stood in the block.
    // Defreg1_Reserved0 and Normal_Mode are not derived from them, so a later build in normal mode
    // computes the upper bits from the model's own settings.
    GetGroupWords(block, 1, model.reg1_Red, model.reg1_Green, model.reg1_Blue);
    GetGroupWords(block, 2, model.reg2_Red, model.reg2_Green, model.reg2_Blue);
    GetGroupWords(block, 3, model.reg3_Red, model.reg3_Green, model.reg3_Blue);
}

}  // namespace kav::cfg
