/*
 * Maps a mode number to a newly built register model through a constant table of creator
 * functions. The factory class passes creation on to that table and reaches the models through the
 * general persistent type, so its other methods first check that the object is a register model.
 * Installing the factory makes it available to the screen code.
 */
#include "config/model/registers/pwm_model_factory.h"

#include <array>

#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode10.h"
#include "config/model/registers/pwm_mode11.h"
#include "config/model/registers/pwm_mode12.h"
#include "config/model/registers/pwm_mode13.h"
#include "config/model/registers/pwm_mode14.h"
#include "config/model/registers/pwm_mode15.h"
#include "config/model/registers/pwm_mode16.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/registers/pwm_mode18.h"
#include "config/model/registers/pwm_mode19.h"
#include "config/model/registers/pwm_mode2.h"
#include "config/model/registers/pwm_mode3.h"
#include "config/model/registers/pwm_mode4.h"
#include "config/model/registers/pwm_mode5.h"
#include "config/model/registers/pwm_mode6.h"
#include "config/model/registers/pwm_mode7.h"
#include "config/model/registers/pwm_mode8.h"
#include "config/model/registers/pwm_mode9.h"

namespace kav::cfg {

namespace {

// Gives every model class a creator of the same signature, so that the table can hold plain
// function pointers. A class must therefore accept these four constructor arguments.
template <class Model>
std::unique_ptr<TPWM_Model> Make(TScreen& owner, TRxc_DPARA& ownerDpara, pugi::xml_node chipTypeNode,
                                 std::uint32_t maxChnCount) {
    return std::make_unique<Model>(owner, ownerDpara, chipTypeNode, maxChnCount);
}

// One line per built mode.
constexpr std::array<TPwmModeEntry, 19> kModes = {{
    {1, &Make<TPWM_Mode1Class>},   {2, &Make<TPWM_Mode2Class>},   {3, &Make<TPWM_Mode3Class>},
    {4, &Make<TPWM_Mode4Class>},   {5, &Make<TPWM_Mode5Class>},   {6, &Make<TPWM_Mode6Class>},
    {7, &Make<TPWM_Mode7Class>},   {8, &Make<TPWM_Mode8Class>},   {9, &Make<TPWM_Mode9Class>},
    {10, &Make<TPWM_Mode10Class>}, {11, &Make<TPWM_Mode11Class>}, {12, &Make<TPWM_Mode12Class>},
    {13, &Make<TPWM_Mode13Class>}, {14, &Make<TPWM_Mode14Class>}, {15, &Make<TPWM_Mode15Class>},
    {16, &Make<TPWM_Mode16Class>}, {17, &Make<TPWM_Mode17Class>}, {18, &Make<TPWM_Mode18Class>},
    {19, &Make<TPWM_Mode19Class>},
}};

}  // namespace

// The span refers to a constant of static lifetime, so callers may keep it.
std::span<const TPwmModeEntry> PwmModeTable() {
    return kModes;
}

std::unique_ptr<TPWM_Model> CreatePwmModel(int mode, TScreen& owner, TRxc_DPARA& ownerDpara,
                                           pugi::xml_node chipTypeNode, std::uint32_t maxChnCount) {
    // Searches by the mode field rather than by index, so the result doesn't depend on the
    // position of a row; the first match wins.
    for (const auto& entry : PwmModeTable()) {
        if (entry.mode == mode) return entry.create(owner, ownerDpara, chipTypeNode, maxChnCount);
    }
    return nullptr;
}

std::unique_ptr<TPersistent> PwmModelFactory::Create(int mode, TScreen& owner, std::uint32_t maxChnCount,
                                                     pugi::xml_node chipTypeNode,
                                                     TRxc_DPARA& ownerDpara) const {
    // The order of the arguments differs between the two functions: the channel count comes third
    // here but last in CreatePwmModel.
    return CreatePwmModel(mode, owner, ownerDpara, chipTypeNode, maxChnCount);
}

int PwmModelFactory::ModeOf(const TPersistent& model) const {
    // The pointer form of the cast yields null for an object of another type instead of throwing,
    // which leads to the 0 result.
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
    // Static because only its address is handed over, which must stay valid after the return;
    // further calls install the same object again.
    static const PwmModelFactory factory;
    SetRegisterModelFactory(&factory);
}

}  // namespace kav::cfg
