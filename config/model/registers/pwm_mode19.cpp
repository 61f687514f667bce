/*
 * Extends the scan-count base class with a fourth register word per colour and a choice between
 * two acceleration tables. The base handles the shared part of the block, and the free functions
 * then write or read group 4 in that same block. The table choice depends on the current reg3_Red,
 * so changing that register also changes the cycles per line.
 */
#include "config/model/registers/pwm_mode19.h"

#include "config/model/registers/register_fields.h"

namespace kav::cfg {

namespace {

// Used for the catalog read and for Assign alike: a register word missing here would be neither
// read nor copied.
constexpr TRegisterField<TPWM_Mode19Class> kMode19Fields[] = {
    {"reg1", "reg1_Red", 0x6F39, &TPWM_Mode19Class::reg1_Red},
    {"reg1", "reg1_Green", 0x6F39, &TPWM_Mode19Class::reg1_Green},
    {"reg1", "reg1_Blue", 0x6F39, &TPWM_Mode19Class::reg1_Blue},
    {"reg2", "reg2_Red", 0x700B, &TPWM_Mode19Class::reg2_Red},
    {"reg2", "reg2_Green", 0x700B, &TPWM_Mode19Class::reg2_Green},
    {"reg2", "reg2_Blue", 0x700B, &TPWM_Mode19Class::reg2_Blue},
    {"reg3", "reg3_Red", 0xCC40, &TPWM_Mode19Class::reg3_Red},
    {"reg3", "reg3_Green", 0xCC40, &TPWM_Mode19Class::reg3_Green},
    {"reg3", "reg3_Blue", 0xCC40, &TPWM_Mode19Class::reg3_Blue},
    {"reg4", "reg4_Red", 0, &TPWM_Mode19Class::reg4_Red},
    {"reg4", "reg4_Green", 0, &TPWM_Mode19Class::reg4_Green},
    {"reg4", "reg4_Blue", 0, &TPWM_Mode19Class::reg4_Blue},
};

}  // namespace

// Using the first table for the early lookup does not affect the acceleration value, because rows
// of equal scan rate differ between the tables only in their cycle count.
TPWM_Mode19Class::TPWM_Mode19Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_ScanCountModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    // The registers are not read yet: the lookup uses the first table.
    const std::uint8_t acc =
        LookUpAccelerate<tag_PWMMode19_Accelerate>(kMode19AccelerateA, 0, OwnerDpara()).AccelerateValue;
    Enabled_Open_Circ = false;
    reg1_Red = reg1_Green = reg1_Blue = 0x6F39;
    reg2_Red = reg2_Green = reg2_Blue = 0x700B;
    reg3_Red = reg3_Green = reg3_Blue = 0xCC40;
    reg4_Red = reg4_Green = reg4_Blue = 0;
    ReadRegisterFields(*this, chiptypenode, kMode19Fields);
    FinishConstruction(acc);
}

tag_PWMMode19_Accelerate TPWM_Mode19Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    // Only the red word is tested. The default 0xCC40 has bit 3 clear and gives 1027 cycles at
    // scan rate 1; 0xCC48 would give 1041.
    if ((reg3_Red & 0x08) != 0)
        return LookUpAccelerate<tag_PWMMode19_Accelerate>(kMode19AccelerateB, 0, rxc_dpara);
    return LookUpAccelerate<tag_PWMMode19_Accelerate>(kMode19AccelerateA, 0, rxc_dpara);
}

void TPWM_Mode19Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode19Class>(Source, *this);
    CopyRegisterFields(*this, s, kMode19Fields);
    CopyScanCountState(s);
}

TRegisterBlock TPWM_Mode19Class::BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const {
    return PWM_Mode19_BuildRegdata(scan, dpara, *this);
}

void TPWM_Mode19Class::ParseRegdata(std::span<const std::uint8_t> params) {
    PWM_Mode19_ParseRegdata(*this, params);
}

TRegisterBlock PWM_Mode19_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& /*dpara*/,
                                       const TPWM_Mode19Class& model) {
    TRegisterBlock block = model.BuildScanCountBlock(scan);
    // The reg4 words belong to this class, so the base cannot place them; they are added once it
    // has made the block.
    PutGroupWords(block, 4, model.reg4_Red, model.reg4_Green, model.reg4_Blue);
    return block;
}

void PWM_Mode19_ParseRegdata(TPWM_Mode19Class& model, std::span<const std::uint8_t> params) {
    // The base returns the block it parsed, so group 4 is taken from the same data as the other
    // words.
    const auto block = model.ParseScanCountBlock(params);
    GetGroupWords(block, 4, model.reg4_Red, model.reg4_Green, model.reg4_Blue);
}

}  // namespace kav::cfg
