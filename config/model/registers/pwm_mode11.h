#pragma once
// Register model of mode 11 (SM16159/S): three register words per colour, the scan-rate multiplier
// and scan count merged into register 1.
#include <array>

#include "config/model/registers/scan_count_model.h"

namespace kav::cfg {

using tag_PWMMode11_Accelerate = tag_PWMMode7_Accelerate;

// The last row is the default.
inline constexpr std::array<tag_PWMMode11_Accelerate, 4> kMode11Accelerate = {{
    {1, 0, 10, 1024, 0},
    {2, 1, 9, 512, 0},
    {4, 2, 8, 256, 0},
    {8, 3, 7, 130, 0},
}};

class TPWM_Mode11Class : public TPWM_ScanCountModel {
  public:
    TPWM_Mode11Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode11Class"; }
    int Mode() const override { return 11; }
    TRegisterBlock BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara) const override;
    void ParseRegdata(std::span<const std::uint8_t> params) override;

    // An unknown Scan_Rate_HR becomes 8.
    tag_PWMMode11_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

  protected:
    tag_PWMMode7_Accelerate Record() const override { return Get_Accelerate(OwnerDpara()); }
    double WriteFactor() const override { return 3.0; }
    // 2^F, but 130 at Scan_Rate 8.
    std::uint32_t LineCycles(const tag_PWMMode7_Accelerate& acc) const override;
};

// The 50-byte block; reads "Scan" of the scan description.
TRegisterBlock PWM_Mode11_BuildRegdata(const ScanJson& scan, const TRxc_DPARA& dpara,
                                       const TPWM_Mode11Class& model);
void PWM_Mode11_ParseRegdata(TPWM_Mode11Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
