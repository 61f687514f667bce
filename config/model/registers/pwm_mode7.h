#pragma once
// Register model of mode 7 (ICN2053, ICN2153): four register words per colour, write and line times
// kept unrounded, and the output-current control's percentage text.
#include <array>

#include "config/model/registers/acceleration.h"
#include "config/model/registers/multi_register_model.h"

namespace kav::cfg {

// One row, which is also the default.
inline constexpr std::array<tag_PWMMode7_Accelerate, 1> kMode7Accelerate = {{{8, 0, 8, 256, 138}}};

class TPWM_Mode7Class : public TPWM_MultiRegisterModel {
  public:
    // Looks up the acceleration record first (resetting an unknown Scan_Rate_HR to 8) and puts its
    // multiplier code into bits 12-11 of the register-1 words.
    TPWM_Mode7Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode7Class"; }
    int Mode() const override { return 7; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    TRxc_DPARA& OwnerDPara() const { return OwnerDpara(); }
    tag_PWMMode7_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

    double Wri_Reg_Time() const;
    // GCLKPer x 1000 / f(GClk_LevelL, GClk_LevelH).
    double Line_ScanTime() const;
    std::uint32_t GrayScale() const;
    double Brightness() const override;

    // Maps a position of the output-current control (0 to 447) to the register value, the
    // divide-by-four flag and the percentage text.
    static std::string GetIOut(std::uint32_t Position, std::uint8_t& RegValue, std::uint8_t& Div4N);

    bool reg2_IGain_Sync = true;
    bool Enabled_Open_Circ = false;
    std::uint16_t reg1_Red = 0x1F70;
    std::uint16_t reg1_Green = 0x1F70;
    std::uint16_t reg1_Blue = 0x1F70;
    std::uint16_t reg2_Red = 0x7FFE;
    std::uint16_t reg2_Green = 0x67FE;
    std::uint16_t reg2_Blue = 0x5FFE;
    std::uint16_t reg3_Red = 0x40F7;
    std::uint16_t reg3_Green = 0x40F7;
    std::uint16_t reg3_Blue = 0x40F7;
    std::uint16_t reg4_Red = 0x0040;
    std::uint16_t reg4_Green = 0x0040;
    std::uint16_t reg4_Blue = 0x0040;

  protected:
    double BudgetFactor() const override { return 0.98; }
    double WriteTime() const override { return Wri_Reg_Time(); }
    double LineTime() const override { return Line_ScanTime(); }
};

// The 50-byte block; reads "Scan" of the scan description.
TRegisterBlock PWM_Mode7_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                      const TPWM_Mode7Class& model);
void PWM_Mode7_ParseRegdata(TPWM_Mode7Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
