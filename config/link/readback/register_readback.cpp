/*
 * Fills in the two parts of a read-back screen that need a lookup: the register model of its
 * driver chip, found through the chip catalog, and the scan library's scan and Conf_Num. The
 * chip's attributes decide whether there is a model, and its mode decides whether the values come
 * from the parameter area or from a further memory dump. The lookups key on the screen's chip ids
 * and scan fields, so those must be set first.
 */
#include "config/link/readback/register_readback.h"

#include "config/link/debugsend/debug_sender.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/shared_data.h"
#include "config/model/registers/pwm_mode1.h"
#include "config/model/registers/pwm_mode17.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/screen.h"

namespace kav::link {

bool ReadRegisterModelBack(TCommandCall& call, uint16_t, cfg::TScreen& screen, std::span<const uint8_t> area,
                           const TChipCatalog& chips, const std::filesystem::path& silanFolder) {
    cfg::TRxc_DPARA& d = screen.DPara();
    pugi::xml_node chip;
    // These values stand when there is no catalog or the chip is not in it: the RS-table flag
    // comes out true and no register model is built.
    int64_t rsTable = 1, pwmRegister = 0, pwmMode = 0, maxChannels = 32;
    if (chips.list && chips.mutex != nullptr) {
        std::lock_guard lock(*chips.mutex);
        chip = cfg::FindChipType(chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord).chip;
        if (chip) {
            rsTable = cfg::ReadXmlIntAttr(chip, "RSTable_Enabled", 1);
            pwmRegister = cfg::ReadXmlIntAttr(chip, "Pwm_Register", 0);
            pwmMode = cfg::ReadXmlIntAttr(chip, "Pwm_Mode", 0);
            maxChannels = cfg::ReadXmlIntAttr(chip, "Max_ChnCount", 32);
        }
    }
    d.RSTable_Enabled_HR = rsTable == 1;
    if (pwmRegister != 1) return true;
    d.Pwm_Register_HR = true;
    auto model =
        cfg::CreatePwmModel(static_cast<int>(pwmMode), screen, d, chip, static_cast<uint32_t>(maxChannels));
    if (!model) {
        d.Pwm_HR.reset();
        return true;  // a mode without a model keeps the screen without one
    }
    bool ok = true;
    if (pwmMode == kSilanMode) {
        auto& silan = static_cast<cfg::TPWM_Mode17Class&>(*model);
        if (silan.SilanFileName().empty()) silan.SetSilanFileName("Silan_" + screen.Guid);
        silan.Init_PWM_Mode17_Info(silan.SilanFileName());
        // A failed dump or parse shows only in the return value; the model is still stored in the
        // screen below.
        ok = DumpMemoryToFile(call, silanFolder / silan.SilanFileName(), 2, kSilanDumpAddress,
                              kSilanDumpBytes);
    } else {
        try {
            if (pwmMode == 1) {
                cfg::LoadPwmMode1FromReadback(static_cast<cfg::TPWM_Mode1Class&>(*model), area);
            } else {
                model->ParseRegdata(area);
            }
        } catch (const std::out_of_range&) {
            ok = false;
        }
    }
    d.Pwm_HR = std::move(model);
    return ok;
}

void ApplyLibraryScan(cfg::TScreen& screen) {
    // The lookup works on copies, so a screen without a library entry keeps its values. The
    // RouteSeq copy is not written back.
    uint32_t scan = screen.Scan;
    uint32_t confNum = screen.Conf_Num;
    uint32_t routeSeq = screen.RouteSeq;
    cfg::ScanJson found;
    if (cfg::GetLibraryScan(screen.ModuleType, scan, confNum, found, cfg::SharedData().ScanLibrary,
                            routeSeq)) {
        screen.Scan = scan;
        screen.Conf_Num = confNum;
    }
}

}  // namespace kav::link
