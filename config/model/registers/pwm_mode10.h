#pragma once
// Register model of mode 10 (MBI5043): the GCLK-frequency model of mode 8 with other register
// defaults and its own acceleration record.
#include <array>

#include "config/model/registers/acceleration.h"
#include "config/model/registers/gclk_word_model.h"

namespace kav::cfg {

struct tag_PWMMode10_Accelerate {
    std::uint8_t Scan_Rate = 0;
    std::uint8_t Reserved0 = 0;
    std::uint32_t GCLKCycles = 0;
    std::uint32_t Reserved1 = 0;
};

// One row, which is also the default.
inline constexpr std::array<tag_PWMMode10_Accelerate, 1> kMode10Accelerate = {{{1, 0, 1024, 0}}};

class TPWM_Mode10Class : public TPWM_GClkWordModel {
  public:
    // Looks up the acceleration record first (resetting an unknown Scan_Rate_HR to 1).
    TPWM_Mode10Class(TScreen& AOwner, TRxc_DPARA& AOwnerDpara, pugi::xml_node chiptypenode,
                     std::uint32_t max_chncount);

    void Assign(const TPersistent& Source) override;
    std::string_view ClassName() const override { return "TPWM_Mode10Class"; }
    int Mode() const override { return 10; }

    tag_PWMMode10_Accelerate Get_Accelerate(TRxc_DPARA& rxc_dpara) const;

  protected:
    std::uint32_t GclkCycles() const override;
    double BudgetFactor() const override { return 0.99; }
};

// The three register-1 words from a read-back parameter area.
void PWM_Mode10_ParseRegdata(TPWM_Mode10Class& model, std::span<const std::uint8_t> params);

}  // namespace kav::cfg
