#include "config/model/registers/pwm_model_factory.h"

#include <array>

#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode2.h"
#include "config/model/registers/pwm_mode4.h"
#include "config/model/registers/pwm_mode5.h"
#include "config/model/registers/pwm_mode6.h"

namespace kav::cfg {

namespace {

template <class Model>
std::unique_ptr<TPWM_Model> Make(TScreen& owner, TRxc_DPARA& ownerDpara, pugi::xml_node chipTypeNode,
                                 std::uint32_t maxChnCount) {
    return std::make_unique<Model>(owner, ownerDpara, chipTypeNode, maxChnCount);
}

// One line per built mode.
constexpr std::array<TPwmModeEntry, 5> kModes = {{
    {1, &Make<TPWM_Mode1Class>},
    {2, &Make<TPWM_Mode2Class>},
    {4, &Make<TPWM_Mode4Class>},
    {5, &Make<TPWM_Mode5Class>},
    {6, &Make<TPWM_Mode6Class>},
}};

}  // namespace

std::span<const TPwmModeEntry> PwmModeTable() {
    return kModes;
}

std::unique_ptr<TPWM_Model> CreatePwmModel(int mode, TScreen& owner, TRxc_DPARA& ownerDpara,
                                           pugi::xml_node chipTypeNode, std::uint32_t maxChnCount) {
    for (const auto& entry : PwmModeTable()) {
        if (entry.mode == mode) return entry.create(owner, ownerDpara, chipTypeNode, maxChnCount);
    }
    return nullptr;
}

std::unique_ptr<TPersistent> PwmModelFactory::Create(int mode, TScreen& owner, std::uint32_t maxChnCount,
                                                     pugi::xml_node chipTypeNode,
                                                     TRxc_DPARA& ownerDpara) const {
    return CreatePwmModel(mode, owner, ownerDpara, chipTypeNode, maxChnCount);
}

int PwmModelFactory::ModeOf(const TPersistent& model) const {
    const auto* pwm = dynamic_cast<const TPWM_Model*>(&model);
    return pwm != nullptr ? pwm->Mode() : 0;
}

std::string PwmModelFactory::SilanFileName(const TPersistent& model) const {
    const auto* pwm = dynamic_cast<const TPWM_Model*>(&model);
    return pwm != nullptr ? pwm->SilanFileName() : std::string();
}

void PwmModelFactory::SetSilanFileName(TPersistent& model, const std::string& name) const {
    if (auto* pwm = dynamic_cast<TPWM_Model*>(&model)) pwm->SetSilanFileName(name);
}

void InstallPwmModelFactory() {
    static const PwmModelFactory factory;
    SetRegisterModelFactory(&factory);
}

}  // namespace kav::cfg
