#include "config/model/registers/pwm_mode19.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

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
    {
        const ChipDefaults chip(chiptypenode);
        if (chip.HasEntry()) {
            const pugi::xml_node reg1 = chip.Group("reg1");
            const pugi::xml_node reg2 = chip.Group("reg2");
            const pugi::xml_node reg3 = chip.Group("reg3");
            const pugi::xml_node reg4 = chip.Group("reg4");
            reg1_Red = chip.Word(reg1, "reg1_Red", 0x6F39);
            reg1_Green = chip.Word(reg1, "reg1_Green", 0x6F39);
            reg1_Blue = chip.Word(reg1, "reg1_Blue", 0x6F39);
            reg2_Red = chip.Word(reg2, "reg2_Red", 0x700B);
            reg2_Green = chip.Word(reg2, "reg2_Green", 0x700B);
            reg2_Blue = chip.Word(reg2, "reg2_Blue", 0x700B);
            reg3_Red = chip.Word(reg3, "reg3_Red", 0xCC40);
            reg3_Green = chip.Word(reg3, "reg3_Green", 0xCC40);
            reg3_Blue = chip.Word(reg3, "reg3_Blue", 0xCC40);
            reg4_Red = chip.Word(reg4, "reg4_Red", 0);
            reg4_Green = chip.Word(reg4, "reg4_Green", 0);
            reg4_Blue = chip.Word(reg4, "reg4_Blue", 0);
        }
    }
    FinishConstruction(acc);
}

tag_PWMMode19_Accelerate TPWM_Mode19Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    if ((reg3_Red & 0x08) != 0)
        return LookUpAccelerate<tag_PWMMode19_Accelerate>(kMode19AccelerateB, 0, rxc_dpara);
    return LookUpAccelerate<tag_PWMMode19_Accelerate>(kMode19AccelerateA, 0, rxc_dpara);
}

void TPWM_Mode19Class::Assign(const TPersistent& Source) {
    const auto& s = AssignSource<TPWM_Mode19Class>(Source, *this);
    CopyScanCountState(s);
    reg4_Red = s.reg4_Red;
    reg4_Green = s.reg4_Green;
    reg4_Blue = s.reg4_Blue;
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
    PutGroupWords(block, 4, model.reg4_Red, model.reg4_Green, model.reg4_Blue);
    return block;
}

void PWM_Mode19_ParseRegdata(TPWM_Mode19Class& model, std::span<const std::uint8_t> params) {
    const auto block = model.ParseScanCountBlock(params);
    GetGroupWords(block, 4, model.reg4_Red, model.reg4_Green, model.reg4_Blue);
}

}  // namespace kav::cfg
