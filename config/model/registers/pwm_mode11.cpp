/*
 * Binds nine register words, three per colour, to catalog attributes and adds an acceleration
 * lookup to the scan-count base class. The field table drives both the catalog read and the copy
 * in Assign, while the members that build and parse go through the free functions into the base
 * class. The lookup can change Scan_Rate_HR in the owner's parameters, even from const methods.
 */
#include "config/model/registers/pwm_mode11.h"

#include "config/model/registers/register_fields.h"

namespace kav::cfg {

namespace {

// Attribute defaults of the catalog entry; without an entry the constructor's built-in values stay.
constexpr TRegisterField<TPWM_Mode11Class> kMode11Fields[] = {
    {"reg1", "reg1_Red", 0x7F39, &TPWM_Mode11Class::reg1_Red},
    {"reg1", "reg1_Green", 0x7F39, &TPWM_Mode11Class::reg1_Green},
    {"reg1", "reg1_Blue", 0x7F39, &TPWM_Mode11Class::reg1_Blue},
    {"reg2", "reg2_Red", 0xF403, &TPWM_Mode11Class::reg2_Red},
    {"reg2", "reg2_Green", 0xE403, &TPWM_Mode11Class::reg2_Green},
    {"reg2", "reg2_Blue", 0xC403, &TPWM_Mode11Class::reg2_Blue},
    {"reg3", "reg3_Red", 0x7900, &TPWM_Mode11Class::reg3_Red},
    {"reg3", "reg3_Green", 0x7900, &TPWM_Mode11Class::reg3_Green},
    {"reg3", "reg3_Blue", 0x7900, &TPWM_Mode11Class::reg3_Blue},
};

}  // namespace

TPWM_Mode11Class::TPWM_Mode11Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_ScanCountModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    // Taken first and kept, as FinishConstruction needs the value after the words have been read.
    const std::uint8_t acc = Get_Accelerate(OwnerDpara()).AccelerateValue;
    Enabled_Open_Circ = false;
    reg1_Red = reg1_Green = reg1_Blue = 0x7F39;
    // These differ from the field table: a catalog entry without the reg2_Red attribute yields
    // 0xF403, whereas 0xF41F remains when there is no entry at all. They must be set before
    // ReadRegisterFields, or they would overwrite the catalog values.
    reg2_Red = 0xF41F;
    reg2_Green = 0xE41F;
    reg2_Blue = 0xC41F;
    reg3_Red = reg3_Green = reg3_Blue = 0x7900;
    ReadRegisterFields(*this, chiptypenode, kMode11Fields);
    FinishConstruction(acc);
}

tag_PWMMode11_Accelerate TPWM_Mode11Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode11_Accelerate>(kMode11Accelerate, kMode11Accelerate.size() - 1,
                                                      rxc_dpara);
}

// For the first three rows the shift equals the table's cycle count, for example F = 9 gives 512.
// The row for Scan_Rate 8 has F = 7, which would give 128 instead of its 130.
std::uint32_t TPWM_Mode11Class::LineCycles(const tag_PWMMode7_Accelerate& acc) const {
    return acc.Scan_Rate == 8 ? 130u : (1u << acc.F);
}

void TPWM_Mode11Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode11Class>(Source, *this);
    CopyRegisterFields(*this, s, kMode11Fields);
    CopyScanCountState(s);
}

TRegisterBlock TPWM_Mode11Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode11_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode11Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode11_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode11_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& /*dpara*/,
                                       const TPWM_Mode11Class& model) {
    return model.BuildScanCountBlock(scan);
}

void PWM_Mode11_ParseRegdata(TPWM_Mode11Class& model, std::span<const std::uint8_t> params) {
    model.ParseScanCountBlock(params);
}

}  // namespace kav::cfg
