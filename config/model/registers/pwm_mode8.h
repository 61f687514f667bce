#pragma once
// Register model of mode 8 (MBI5041, MBI5042): the GCLK-frequency timing with three stored
// register-1 words.
#include <array>

#include "config/model/registers/acceleration.h"
#include "config/model/registers/gclk_word_model.h"

namespace kav::cfg {

// One row, which is also the default.
inline constexpr std::array<tag_PWMMode7_Accelerate, 1> kMode8Accelerate = {{{1, 0, 10, 1024, 0}}};

class TPWM_Mode8Class : public TPWM_GClkWordModel {
  public:
    // Looks up the acceleration record first (resetting an unknown Scan_Rate_HR to 1).
    TPWM_Mode8Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                    std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode8Class"; }
    int Mode() const override { return 8; }

    TRxc_DPARA& OwnerDPara() const { return OwnerDpara(); }
    tag_PWMMode7_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

  protected:
    std::uint32_t GclkCycles() const override;
    double BudgetFactor() const override { return 0.99; }
};

// The three register-1 words from a read-back parameter area.
void PWM_Mode8_ParseRegdata(TPWM_Mode8Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
