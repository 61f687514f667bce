/*
 * Packs the module geometry read from the scan description, together with the screen's chip
 * settings, into the two pieces sent to block 0. ReadModuleGeometry runs first and its result
 * serves both pieces. The geometry is held in 64 bits and narrowed only here, so larger values
 * lose their upper bits without notice.
 */
#include "config/link/cardblocks/module_bytes.h"

#include "config/link/frame/encoding_helpers.h"
#include "config/model/common/json_readers.h"

namespace kav::link {
TModuleGeometry ReadModuleGeometry(const cfg::ScanJson& scan) {
    const cfg::ScanJson& m = cfg::ModuleParameters(scan);
    return {cfg::ReadJsonInt(m, "Scan", 0),       cfg::ReadJsonInt(m, "Decode", 0),
            cfg::ReadJsonInt(m, "Fold_Num", 0),   cfg::ReadJsonInt(m, "M_Width", 0),
            cfg::ReadJsonInt(m, "M_Height", 0),   cfg::ReadJsonInt(m, "ETABLE_LEN", 0),
            cfg::ReadJsonInt(m, "Conf_Num", 0),   cfg::ReadJsonInt(m, "Special_Tag", 0),
            cfg::ReadJsonInt(m, "ModuleType", 0), cfg::ReadJsonInt(m, "RowsPerChn", 0)};
}

std::array<uint8_t, 17> IdentityPiece(const cfg::TScreen& screen, const TModuleGeometry& g,
                                      const TIdentityOptions& options) {
    std::array<uint8_t, 17> b{};
    b[0] = static_cast<uint8_t>(screen.Chip_ID);
    // Bit 7 shares the byte with the chip number: a Chip_ID of 0x12 becomes 0x92.
    if (options.writeOnce == 1) b[0] = static_cast<uint8_t>(b[0] | 0x80);
    b[1] = static_cast<uint8_t>(screen.Chip_ID_Sub);
    b[2] = static_cast<uint8_t>(g.scan);
    // The flag sits above the scan number in the same way, so a scan of 16 with Scan_Mode 0 is
    // sent as 0x90.
    if (options.scanModeBit && screen.Scan_Mode == 0) b[2] = static_cast<uint8_t>(b[2] | 0x80);
    b[3] = screen.OE;
    b[4] = screen.DA;
    b[5] = static_cast<uint8_t>(g.decode);
    b[6] = static_cast<uint8_t>(screen.RouteSeq);
    b[7] = static_cast<uint8_t>(g.foldNum);
    b[8] = static_cast<uint8_t>(g.width);
    b[9] = static_cast<uint8_t>(g.width >> 8);
    b[10] = static_cast<uint8_t>(g.height);
    b[11] = static_cast<uint8_t>(g.height >> 8);
    b[12] = static_cast<uint8_t>(g.eTableLen);
    b[13] = static_cast<uint8_t>(g.eTableLen >> 8);
    b[14] = options.dataGroupByte;
    b[15] = static_cast<uint8_t>(screen.Chip_ID_Ord);
    b[16] = PackRgbMux(screen.Red_MUX, screen.Green_MUX, screen.Blue_MUX);
    return b;
}

std::array<uint8_t, 2> ConfOptionPiece(const TModuleGeometry& g, bool varLength, uint8_t rxcHighRefresh) {
    uint8_t option = static_cast<uint8_t>(g.specialTag);
    if (varLength) option = static_cast<uint8_t>(option | 0x02);
    // Special_Tag 1, variable length, ModuleType 2 and Rxc_HighRefresh 1 give 1 | 2 = 3, then 3 +
    // 8 + 16 = 0x1B. Because the last two parts are added, Special_Tag has to leave bits 2 to 5
    // clear, or the sums would carry into neighbouring bits.
    option = static_cast<uint8_t>(option + ((g.moduleType * 4) & 0x0C));
    option = static_cast<uint8_t>(option + ((rxcHighRefresh * 16) & 0x30));
    return {static_cast<uint8_t>(g.confNum), option};
}

}  // namespace kav::link
