/*
 * Applies a driver chip's catalog entry to a screen's display parameters and reads gray depths
 * back from the register model. The entry decides whether the chip has PWM registers and an RS
 * table, which register model is created, and which gamma is used. For a chip without an RS table,
 * the high-refresh gray scale follows the model, and SyncDparaGrayScale renews it after the model
 * has changed. The variants that take chip ids find the entry under the catalog lock and pass it
 * to the variants that take a node.
 */
#include "config/link/cardblocks/chip_dpara.h"

#include <mutex>

#include "config/link/frame/encoding_helpers.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/text_convert.h"
#include "config/model/registers/current_gain_model.h"
#include "config/model/registers/gclk_model.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/registers/pwm_mode7.h"
#include "config/model/registers/pwm_mode9.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/scan_count_model.h"

namespace kav::link {
namespace {

constexpr int kSilanMode = 17;

// The computed depth of the models that have one (modes 1, 2, 3, 6-11, 19).
std::optional<uint32_t> ComputedDepth(const cfg::TPWM_Model& m) {
    if (const auto* x = dynamic_cast<const cfg::TPWM_CurrentGainModel*>(&m)) return x->GrayScale();
    if (const auto* x = dynamic_cast<const cfg::TPWM_GClkModel*>(&m)) return x->GrayScale();
    if (const auto* x = dynamic_cast<const cfg::TPWM_Mode7Class*>(&m)) return x->GrayScale();
    if (const auto* x = dynamic_cast<const cfg::TPWM_Mode9Class*>(&m)) return x->GrayScale();
    if (const auto* x = dynamic_cast<const cfg::TPWM_ScanCountModel*>(&m)) return x->GrayScale();
    return std::nullopt;
}

// The depth 0 is just a probe: what counts is whether PwmGrayScaleHR gives a result for the mode
// at all.
bool HasComputedDepth(int mode) {
    return PwmGrayScaleHR(mode, 0).has_value();
}

// The callback runs while the catalog mutex is held, so it must not call anything that takes this
// lock again. Work that does has to wait until WithChip has returned.
template <typename F>
auto WithChip(uint32_t id, uint32_t sub, uint32_t ord, F&& f) {
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    return f(cfg::FindChipType(catalogs.chips.list, id, sub, ord).chip);
}

}  // namespace

// Gives the depth for every mode that has one: computed, read from the Silan model, or the fixed
// 12 for modes 12-16 and 18. A null pointer, another class or a mode such as 4 gives no value,
// which callers must tell apart from a depth of 0.
std::optional<uint32_t> ModelGrayScale(const cfg::TPersistent* model) {
    const auto* m = dynamic_cast<const cfg::TPWM_Model*>(model);
    if (m == nullptr) return std::nullopt;
    const int mode = m->Mode();
    if (HasComputedDepth(mode)) return ComputedDepth(*m);
    if (mode == kSilanMode)
        return static_cast<uint32_t>(static_cast<const cfg::TPWM_Mode17Class*>(m)->GrayScale());
    if ((mode >= 12 && mode <= 16) || mode == 18) return 12;
    return std::nullopt;
}

// Leaves gray as the caller set it when there is no model or its mode has no computed depth, so
// the caller must initialise it.
void GetPwmGrayScaleHR(const cfg::TRxc_DPARA& d, uint8_t& gray) {
    const auto* m = dynamic_cast<const cfg::TPWM_Model*>(d.Pwm_HR.get());
    if (m == nullptr || !HasComputedDepth(m->Mode())) return;
    const auto depth = ComputedDepth(*m);
    if (!depth) return;
    // The cap comes before the conversion to int, as a very large unsigned depth could otherwise
    // turn negative; a depth of 5000 is passed on as 1000.
    if (const auto clamped = PwmGrayScaleHR(m->Mode(), static_cast<int>(std::min<uint32_t>(*depth, 1000))))
        gray = *clamped;
}

void ApplyChipTypeToDpara(pugi::xml_node chip, cfg::TRxc_DPARA& d, cfg::TScreen& screen) {
    const int64_t grayEnabled = cfg::ReadXmlIntAttr(chip, "Gray_Enabled", 0);
    const int64_t rsEnabled = cfg::ReadXmlIntAttr(chip, "RSTable_Enabled", 1);
    // The catalog's default depth applies just to chips that allow a gray setting and have no RS
    // table; with the attributes missing, the values 0 and 1 leave the gray scales alone.
    if (grayEnabled == 1 && rsEnabled == 0) {
        d.Gray_Scale = static_cast<uint8_t>(cfg::ReadXmlIntAttr(chip, "Default_Gray_Scale", 0));
        d.Gray_Scale_HR = d.Gray_Scale;
    }
    const int64_t pwmRegister = cfg::ReadXmlIntAttr(chip, "Pwm_Register", 0);
    d.RSTable_Enabled_HR = rsEnabled == 1;
    d.Pwm_Register_HR = pwmRegister == 1;
    // Chooses the Silan send sequence for the screen.
    d.Silan = static_cast<uint8_t>(cfg::ReadXmlIntAttr(chip, "Silan", 0));
    if (pwmRegister != 1) d.Free_PWM();
    const auto maxChn = static_cast<uint32_t>(cfg::ReadXmlIntAttr(chip, "Max_ChnCount", 32));
    const int64_t mode = cfg::ReadXmlIntAttr(chip, "Pwm_Mode", 0);

    uint8_t gray = 0;
    if (mode >= 1 && mode <= 19) {
        // Starting from the present value means that a mode without a computed depth leaves
        // Gray_Scale_HR unchanged below.
        gray = d.Gray_Scale_HR;
        d.Free_PWM();
        auto model = cfg::CreatePwmModel(static_cast<int>(mode), screen, d, chip, maxChn);
        if (model) {
            if (HasComputedDepth(static_cast<int>(mode))) {
                if (const auto depth = ComputedDepth(*model)) gray = static_cast<uint8_t>(*depth);
            }
            if (mode == kSilanMode) {
                // An existing name is kept; otherwise the name is made from the screen's Guid, so
                // Guid "ab" gives "Silan_ab". It must be set before Init_PWM_Mode17_Info, which is
                // given the name.
                if (model->SilanFileName().empty()) model->SetSilanFileName("Silan_" + screen.Guid);
                static_cast<cfg::TPWM_Mode17Class&>(*model).Init_PWM_Mode17_Info(model->SilanFileName());
            }
            // The model is handed over last, after its depth was read and its Silan data
            // initialised, because the local pointer is empty from here on.
            d.Pwm_HR = std::move(model);
        }
    } else {
        d.Freq_L_HR = 3;
        d.Freq_H_HR = 3;
        d.Freq_HR = 6;
    }
    // With an RS table the high-refresh gray scale is left alone, whatever depth the model
    // computed.
    if (rsEnabled == 0) d.Gray_Scale_HR = gray;

    const pugi::xml_node own = chip.child("OwnGamma");
    if (own && own.first_child()) {
        // Just the first child of OwnGamma is read. Its comma-separated values fill the red custom
        // table, which BuildCardGammaTables uses for all three colours once the gamma type is not
        // normal.
        const std::string text = cfg::ReadXmlTextAttr(own.first_child(), "GammaValue", "");
        d.Gamma_Type = cfg::GammaType_Advanced;
        d.Gamma_Ad_Type = cfg::GammaAd_PresetA;
        cfg::SplitToWords(text, ',', d.Custom_GAMR);
    } else {
        d.Gamma_Type = cfg::GammaType_Normal;
    }
}

void ApplyChipTypeToDpara(uint32_t chipId, uint32_t chipIdSub, uint32_t chipIdOrd, cfg::TRxc_DPARA& d,
                          cfg::TScreen& screen) {
    // The entry is found under the catalog's lock and applied after it: the register model reads its
    // defaults under that lock itself, and keeps the entry, which lives as long as the catalog.
    const pugi::xml_node chip =
        WithChip(chipId, chipIdSub, chipIdOrd, [](pugi::xml_node found) { return found; });
    ApplyChipTypeToDpara(chip, d, screen);
}

// Changes nothing unless the model gives a depth and the entry states RSTable_Enabled as 0; a
// missing attribute counts as 1.
void SyncDparaGrayScale(pugi::xml_node chip, cfg::TRxc_DPARA& d) {
    const int64_t rsEnabled = cfg::ReadXmlIntAttr(chip, "RSTable_Enabled", 1);
    const auto gray = ModelGrayScale(d.Pwm_HR.get());
    if (gray && rsEnabled == 0) d.Gray_Scale_HR = static_cast<uint8_t>(*gray);
}

void SyncDparaGrayScale(uint32_t chipId, uint32_t chipIdSub, uint32_t chipIdOrd, cfg::TRxc_DPARA& d) {
    // The whole update can run under the lock, since it creates no model and just reads the entry
    // and the present model's depth.
    WithChip(chipId, chipIdSub, chipIdOrd, [&](pugi::xml_node chip) { SyncDparaGrayScale(chip, d); });
}

}  // namespace kav::link
