#pragma once
// Creates the register model of a PWM mode for a screen. Each built mode registers one creator in
// the mode table (pwm_model_factory.cpp); a mode without a creator yields no model, so callers keep
// the screen without one.
//
// A further mode is a class deriving from TPWM_Model (modes with the visual-refresh timing of the
// current-gain chips can reuse register_timing.h and acceleration.h), its Build and Parse routines
// over byte spans (register_block.h), and one line in the mode table.
#include <cstdint>
#include <memory>
#include <span>

#include "config/model/registers/pwm_model.h"
#include "config/model/screen/register_model_factory.h"

namespace kav::cfg {

using TPwmModelCreator = std::unique_ptr<TPWM_Model> (*)(TScreen& owner, TRxc_DPARA& ownerDpara,
                                                         pugi::xml_node chipTypeNode,
                                                         std::uint32_t maxChnCount);

struct TPwmModeEntry {
    int mode;
    TPwmModelCreator create;
};

// The modes built so far, in mode order.
std::span<const TPwmModeEntry> PwmModeTable();

// A new model of `mode`; null for a mode that has no model (yet) or lies outside 1..19.
std::unique_ptr<TPWM_Model> CreatePwmModel(int mode, TScreen& owner, TRxc_DPARA& ownerDpara,
                                           pugi::xml_node chipTypeNode, std::uint32_t maxChnCount);

// The factory that the screen model uses.
class PwmModelFactory : public RegisterModelFactory {
  public:
    std::unique_ptr<TPersistent> Create(int mode, TScreen& owner, std::uint32_t maxChnCount,
                                        pugi::xml_node chipTypeNode, TRxc_DPARA& ownerDpara) const override;
    // Mode() of a register model; 0 for any other object.
    int ModeOf(const TPersistent& model) const override;
    // Only the Silan model of mode 17 has a data file; for the others the name is empty and setting
    // it does nothing.
    std::string SilanFileName(const TPersistent& model) const override;
    void SetSilanFileName(TPersistent& model, const std::string& name) const override;
};

// Installs one process-wide PwmModelFactory with SetRegisterModelFactory.
void InstallPwmModelFactory();

}  // namespace kav::cfg
