#pragma once
// Register model of mode 19 (SM16259): four register words per colour, the scan-rate multiplier and
// scan count merged into register 1, and two acceleration tables chosen by bit 3 of reg3_Red.
#include <array>

#include "config/model/registers/scan_count_model.h"

namespace kav::cfg {

using tag_PWMMode19_Accelerate = tag_PWMMode7_Accelerate;

// Chosen while bit 3 of reg3_Red is clear; the first row is the default.
inline constexpr std::array<tag_PWMMode19_Accelerate, 4> kMode19AccelerateA = {{
    {1, 0, 10, 1027, 0},
    {2, 1, 9, 515, 0},
    {4, 2, 8, 259, 0},
    {8, 3, 7, 131, 0},
}};
// Chosen while bit 3 of reg3_Red is set; the first row is the default.
inline constexpr std::array<tag_PWMMode19_Accelerate, 4> kMode19AccelerateB = {{
    {1, 0, 10, 1041, 0},
    {2, 1, 9, 529, 0},
    {4, 2, 8, 273, 0},
    {8, 3, 7, 145, 0},
}};

class TPWM_Mode19Class : public TPWM_ScanCountModel {
  public:
    TPWM_Mode19Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode19Class"; }
    int Mode() const override { return 19; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    // The table chosen by bit 3 of reg3_Red; an unknown Scan_Rate_HR becomes 1.
    tag_PWMMode19_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

    std::uint16_t reg4_Red = 0;
    std::uint16_t reg4_Green = 0;
    std::uint16_t reg4_Blue = 0;

  protected:
    tag_PWMMode7_Accelerate Record() const override { return Get_Accelerate(OwnerDpara()); }
    double WriteFactor() const override { return 4.0; }
    std::uint32_t LineCycles(const tag_PWMMode7_Accelerate& acc) const override { return acc.GCLKCycles; }
};

// The 50-byte block; reads "Scan" of the scan description.
TRegisterBlock PWM_Mode19_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode19Class& model);
void PWM_Mode19_ParseRegdata(TPWM_Mode19Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
