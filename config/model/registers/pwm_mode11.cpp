#include "config/model/registers/pwm_mode11.h"

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

TPWM_Mode11Class::TPWM_Mode11Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                                   std::uint32_t max_chncount)
    : TPWM_ScanCountModel(AOwner, AOwnerDpara, chiptypenode, max_chncount) {
    const std::uint8_t acc = Get_Accelerate(OwnerDpara()).AccelerateValue;
    Enabled_Open_Circ = false;
    {
        const ChipDefaults chip(chiptypenode);
        if (chip.HasEntry()) {
            const pugi::xml_node reg1 = chip.Group("reg1");
            const pugi::xml_node reg2 = chip.Group("reg2");
            const pugi::xml_node reg3 = chip.Group("reg3");
            reg1_Red = chip.Word(reg1, "reg1_Red", 0x7F39);
            reg1_Green = chip.Word(reg1, "reg1_Green", 0x7F39);
            reg1_Blue = chip.Word(reg1, "reg1_Blue", 0x7F39);
            reg2_Red = chip.Word(reg2, "reg2_Red", 0xF403);
            reg2_Green = chip.Word(reg2, "reg2_Green", 0xE403);
            reg2_Blue = chip.Word(reg2, "reg2_Blue", 0xC403);
            reg3_Red = chip.Word(reg3, "reg3_Red", 0x7900);
            reg3_Green = chip.Word(reg3, "reg3_Green", 0x7900);
            reg3_Blue = chip.Word(reg3, "reg3_Blue", 0x7900);
        } else {
            reg1_Red = reg1_Green = reg1_Blue = 0x7F39;
            reg2_Red = 0xF41F;
            reg2_Green = 0xE41F;
            reg2_Blue = 0xC41F;
            reg3_Red = reg3_Green = reg3_Blue = 0x7900;
        }
    }
    FinishConstruction(acc);
}

tag_PWMMode11_Accelerate TPWM_Mode11Class::Get_Accelerate(TRxc_DPARA& rxc_dpara) const {
    return LookUpAccelerate<tag_PWMMode11_Accelerate>(kMode11Accelerate, kMode11Accelerate.size() - 1,
                                                      rxc_dpara);
}

std::uint32_t TPWM_Mode11Class::LineCycles(const tag_PWMMode7_Accelerate& acc) const {
    return acc.Scan_Rate == 8 ? 130u : (1u << acc.F);
}

void TPWM_Mode11Class::Assign(const TPersistent& Source) {
    CopyScanCountState(AssignSource<TPWM_Mode11Class>(Source, *this));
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
