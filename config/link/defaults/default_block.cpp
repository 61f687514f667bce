/*
 * Builds default values in memory and sends nothing. One function lays the module parameters of a
 * scan description out as a fixed 51-byte block; the other refills a screen's display parameters,
 * first with general defaults, then from the chip entry, then for the refresh mode. That order
 * matters, since each later step may override an earlier one.
 */
#include "config/link/defaults/default_block.h"

#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/frame/encoding_helpers.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/json_readers.h"

namespace kav::link {
namespace {

// Low byte first; bits above the sixteenth are dropped.
void Put16(std::span<uint8_t> out, std::size_t at, int64_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

std::array<uint8_t, kDefaultModuleBlockSize> DefaultModuleBlock(const cfg::ScanJson& scan, int writeOnce,
                                                                uint8_t routeSeq, bool versionBit,
                                                                uint8_t rxcHighRefresh) {
    const cfg::ScanJson& m = cfg::ModuleParameters(scan);
    const auto byte = [&m](const char* key) { return static_cast<uint8_t>(cfg::ReadJsonInt(m, key, 0)); };
    // Zero-filled, because bytes 14 and 41 are not set below.
    std::array<uint8_t, kDefaultModuleBlockSize> b{};
    b[0] = static_cast<uint8_t>(byte("Chip_ID") | (writeOnce == 1 ? 0x80 : 0));
    b[1] = byte("Reserved0");
    b[2] = byte("Scan");
    b[3] = byte("OE");
    b[4] = byte("DA");
    b[5] = byte("Decode");
    b[6] = routeSeq;
    b[7] = byte("Fold_Num");
    Put16(b, 8, cfg::ReadJsonInt(m, "M_Width", 0));
    Put16(b, 10, cfg::ReadJsonInt(m, "M_Height", 0));
    Put16(b, 12, cfg::ReadJsonInt(m, "ETABLE_LEN", 0));
    b[15] = byte("Chip_ID_Ord");
    b[16] = PackRgbMux(byte("Red_MUX"), byte("Green_MUX"), byte("Blue_MUX"));
    for (uint8_t i = 0; i < 24; ++i)
        b[17 + i] = i;
    const uint8_t tag = static_cast<uint8_t>(byte("Special_Tag") | (versionBit ? 0x02 : 0));
    // ModuleType goes to bits 2-3 and the refresh mode to bits 4-5. Special_Tag 1 with the version
    // bit gives 3; ModuleType 2 adds 8 and refresh mode 1 adds 16, together 27.
    b[42] = static_cast<uint8_t>(tag + ((byte("ModuleType") * 4) & 0x0C) + ((rxcHighRefresh * 16) & 0x30));
    for (uint8_t i = 0; i < 8; ++i)
        b[43 + i] = static_cast<uint8_t>(24 + i);
    return b;
}

void MakeDefaultDpara(pugi::xml_node chip, bool highRefreshDefaults, uint8_t rxcHighRefresh,
                      cfg::TScreen& screen) {
    cfg::TRxc_DPARA fresh;
    screen.DPara().Assign(fresh);
    cfg::TRxc_DPARA& d = screen.DPara();
    d.Display_Mode = cfg::Display_Recommended;
    if (highRefreshDefaults) {
        d.Scan_Rate_HR = 4;
        d.User_Freq_Factor_HR = 1;
        d.Freq_L_HR = 3;
        d.Freq_H_HR = 3;
        d.Display_Mode_HR = cfg::Display_Brightness_HR;
        d.BrightMode_HR = cfg::BrightMode_Low;
    }
    ApplyChipTypeToDpara(chip, d, screen);
    if (rxcHighRefresh == 1) {
        d.Display_Mode_HR = cfg::ReadXmlIntAttr(chip, "RSTable_Enabled", 1) != 0 ? cfg::Display_RefreshRate_HR
                                                                                 : cfg::Display_PWM_HR;
        d.Pwm_Register_HR = cfg::ReadXmlIntAttr(chip, "Pwm_Register", 0) == 1;
    } else {
        // Set again because ApplyChipTypeToDpara has had the parameters in between.
        d.Display_Mode = cfg::Display_Recommended;
    }
}

}  // namespace kav::link
