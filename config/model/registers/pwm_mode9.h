#pragma once
// Register model of mode 9 (MBI5153, LYD6168): three register words per colour, the GCLK flags of the
// acceleration record merged into them, the current-gain percentage and the low-ghost coding.
#include <array>

#include "config/model/registers/acceleration.h"
#include "config/model/registers/multi_register_model.h"

namespace kav::cfg {

// The last row is the default.
inline constexpr std::array<tag_PWMMode9_Accelerate, 4> kMode9Accelerate = {{
    {1, false, false, 0, 513, 513},
    {2, false, true, 0, 257, 257},
    {3, true, false, 0, 257, 257},
    {4, true, true, 0, 129, 129},
}};

class TPWM_Mode9Class : public TPWM_MultiRegisterModel {
  public:
    // Looks up the acceleration record first (resetting an unknown Scan_Rate_HR to 4), then sets bit 6
    // of the register-1 words to its GCLKFreq and bit 10 of the register-2 words to its DoubleFreq.
    TPWM_Mode9Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode9Class"; }
    int Mode() const override { return 9; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    TRxc_DPARA& OwnerDPara() const { return OwnerDpara(); }
    tag_PWMMode9_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

    std::uint32_t Wri_Reg_Time() const;
    // round(GCLKPer x 1000 / f(GClk_LevelL, GClk_LevelH)) + 512.
    std::uint32_t Line_ScanTime() const;
    std::uint32_t GrayScale() const;

    // The percentage text of a 6-bit current-gain code.
    static std::string GetIOut(std::uint32_t IGain);
    // The low-ghost level (1 to 5) coded in bits 13, 12 and 4 of a register-2 word; 0 for codes 1-3.
    static std::uint16_t GetLowghost(std::uint16_t regdata);
    // The word bits (13, 12 and 4 only) that code a level; levels other than 1 to 4 give 0.
    static std::uint16_t SetRegdataFromLowghost(std::uint16_t Lowghost);

    bool reg1_IGain_Sync = true;
    std::uint16_t reg1_Red = 0xEF2B;
    std::uint16_t reg1_Green = 0xEF2B;
    std::uint16_t reg1_Blue = 0xEF2B;
    std::uint16_t reg2_Red = 0x0200;
    std::uint16_t reg2_Green = 0x0000;
    std::uint16_t reg2_Blue = 0x0000;
    std::uint16_t reg3_Red = 0xC003;
    std::uint16_t reg3_Green = 0x5003;
    std::uint16_t reg3_Blue = 0x4003;

  protected:
    double BudgetFactor() const override { return 0.99; }
    double WriteTime() const override { return Wri_Reg_Time(); }
    double LineTime() const override { return Line_ScanTime(); }
    // 64000 / f(GClk_LevelL, GClk_LevelH) in single precision.
    double ExtraTime() const override;
};

// The 50-byte block; reads "Scan" of the scan description.
TRegisterBlock PWM_Mode9_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode9Class& model);
void PWM_Mode9_ParseRegdata(TPWM_Mode9Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
