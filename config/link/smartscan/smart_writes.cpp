/*
 * Turns a scan description into writes to the parameter memory of the card under trial. The small
 * steps send one byte and one control bit; the module and row steps first build a throwaway trial
 * configuration, then send a few byte pieces, and then the tables computed from that
 * configuration. Each chain stops at the first refused write and keeps the control bits for its
 * end, so the card is told to use new values only once they have all arrived. The piece builders
 * touch no link and can be checked by their bytes alone.
 */
#include "config/link/smartscan/smart_writes.h"

#include <mutex>
#include <stdexcept>

#include "config/link/cardblocks/card_writers.h"
#include "config/link/defaults/default_block.h"
#include "config/link/frame/encoding_helpers.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/json_readers.h"
#include "config/model/screen/display_timing.h"
#include "config/model/tables/rs_table.h"

namespace kav::link {
namespace {

constexpr uint32_t kModuleHeightAddress = 10;
constexpr uint32_t kScanAddress = 2;
constexpr uint32_t kModuleWidthAddress = 8;
constexpr uint32_t kCardSizeAddress = 76;
constexpr uint16_t kTrialGrayScaleHR = 12;
// Bit 0; bits 0-2 of control register 1.
constexpr std::array<bool, 6> kUseNow = {true, false, false, false, false, false};
// Three flags make the value 0x07, for the steps that write tables as well as plain parameters.
constexpr std::array<bool, 6> kUseTables = {true, true, true, false, false, false};

// Packs each value as 16 bits, low byte first, and drops higher bits: 256 becomes 0x00, 0x01 and
// 64 becomes 0x40, 0x00.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    for (uint32_t v : values) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

// A key absent from the module parameters reads as 0, not as an error.
int64_t Value(const cfg::ScanJson& scan, const char* key) {
    return cfg::ReadJsonInt(cfg::ModuleParameters(scan), key, 0);
}

TSmartPiece ScanPiece(const cfg::ScanJson& scan) {
    return {kScanAddress, {static_cast<uint8_t>(Value(scan, "Scan"))}};
}

TSmartPiece WidthPiece(const cfg::ScanJson& scan) {
    return {kModuleWidthAddress, {static_cast<uint8_t>(Value(scan, "M_Width")), 0}};
}

// Sends in list order. After a refusal the pieces before it remain in the card's memory, but the
// caller then sends no control bits.
bool WritePieces(TCommandCall& call, uint16_t src, const std::vector<TSmartPiece>& pieces) {
    for (const TSmartPiece& piece : pieces)
        if (!WriteMemoryBlock(call, src, piece.address, piece.bytes)) return false;
    return true;
}

// The scan-dependent blocks of the two larger steps, on the trial screen.
bool WriteScanBlocks(TCommandCall& call, uint16_t src, const cfg::TTx& trial, bool varLength,
                     const cfg::ScanJson& scan) {
    const cfg::TRxc_DPARA& d = trial.GetScreen(0).DPara();
    const uint8_t hr = trial.Rxc_HighRefresh;
    // A configuration without a sending card has no frame value to give, so 0 is passed on.
    const uint32_t frame = trial.TxcCount() > 0 ? trial.GetTxc(0).DVI_Frame : 0;
    // The writes run from left to right and the chain ends at the first false one, so the control
    // bits are reached only with all blocks written.
    return WriteDparaBlocks(call, src, hr, frame, d) &&
           WriteScanYQTable(call, src, true, 1, static_cast<int>(Value(scan, "Scan")),
                            static_cast<uint8_t>(Value(scan, "M_Width")), varLength, scan) &&
           WriteRSTable(call, src, hr, true, d) && WriteRowOrder(call, src, hr, true, d) &&
           WritePwmBlock(call, src, d, scan) && WriteHighRefreshPara(call, src, d) &&
           SetControlBits(call, src, kUseTables);
}

}  // namespace

// The width stands on both sides of the height in the size piece: 256 x 64 gives 0x00, 0x01, 0x40,
// 0x00, 0x00, 0x01.
std::vector<TSmartPiece> ModuleSizePieces(const cfg::ScanJson& scan, uint16_t realWidth,
                                          uint16_t realHeight) {
    return {{kModuleHeightAddress, Words({static_cast<uint32_t>(Value(scan, "M_Height"))})},
            {kCardSizeAddress, Words({realWidth, realHeight, realWidth})},
            ScanPiece(scan),
            WidthPiece(scan)};
}

// The height is computed, not passed in: 16 rows per channel give 16 x 4 = 64.
std::vector<TSmartPiece> RowsPerChannelPieces(const cfg::ScanJson& scan, uint16_t realWidth) {
    return {ScanPiece(scan),
            WidthPiece(scan),
            {kCardSizeAddress,
             Words({realWidth, static_cast<uint32_t>(Value(scan, "RowsPerChn") * 4), realWidth})}};
}

std::unique_ptr<cfg::TTx> MakeTrialConfiguration(const cfg::TTx& tx, const cfg::ScanJson& scan,
                                                 uint32_t loadWidth) {
    auto trial = std::make_unique<cfg::TTx>();
    trial->Rxc_HighRefresh = tx.Rxc_HighRefresh;
    // Assigns into the sending card a fresh configuration already has, and is skipped when either
    // side has none.
    if (tx.TxcCount() > 0 && trial->TxcCount() > 0) trial->GetTxc(0).Assign(tx.GetTxc(0));
    auto screen = std::make_unique<cfg::TScreen>();
    screen->ModuleType = static_cast<uint8_t>(Value(scan, "ModuleType"));
    screen->Scan = static_cast<uint32_t>(Value(scan, "Scan"));
    screen->Conf_Num = static_cast<uint32_t>(Value(scan, "Conf_Num"));
    screen->RouteSeq = static_cast<uint32_t>(Value(scan, "RouteSeq"));
    screen->Chip_ID = static_cast<uint32_t>(Value(scan, "Chip_ID"));
    screen->Chip_ID_Sub = static_cast<uint32_t>(Value(scan, "Reserved0"));
    screen->Chip_ID_Ord = static_cast<uint32_t>(Value(scan, "Chip_ID_Ord"));
    {
        auto& catalogs = cfg::LibraryCatalogs();
        // Covers the reading of Silan as well as the search, since the chip belongs to the shared
        // catalog. The scope ends before the tables are built, so other users of the catalog do
        // not wait for that.
        std::lock_guard lock(catalogs.mutex);
        const auto chip =
            cfg::FindChipType(catalogs.chips.list, screen->Chip_ID, screen->Chip_ID_Sub, screen->Chip_ID_Ord)
                .chip;
        MakeDefaultDpara(chip, true, trial->Rxc_HighRefresh, *screen);
        // These two follow the default parameters, so that the defaults cannot replace them.
        screen->DPara().Silan = static_cast<uint8_t>(cfg::ReadXmlIntAttr(chip, "Silan", 0));
        screen->DPara().Gray_Scale_HR = kTrialGrayScaleHR;
    }
    trial->AddScreen(std::move(screen));
    // The screen pointer is empty after the move, so the parameters are fetched again through the
    // configuration that now owns them.
    cfg::TRxc_DPARA& d = trial->GetScreen(0).DPara();
    try {
        // Mode 1 has a table builder of its own; every other mode takes the plain one.
        if (trial->Rxc_HighRefresh == 1) {
            cfg::BuildRSTableHR(*trial, 0, static_cast<int>(Value(scan, "Scan")), d, scan, false);
        } else {
            cfg::BuildRSTable(*trial, 0, static_cast<int>(Value(scan, "Scan")), d, scan, false);
        }
    } catch (const std::out_of_range&) {
        // A scan of more rows than the tables hold keeps the tables of a fresh set.
    }
    // Computed last because it takes the parameter set itself as input, with its tables filled. It
    // also runs when the tables could not be built.
    d.OE_Min =
        static_cast<uint16_t>(cfg::CalcOEMin(loadWidth, d.OE_Min_Mode, Value(scan, "Fold_Num"), d).oeMin);
    return trial;
}

bool SmartScanWriteByte(TCommandCall& call, uint16_t src, uint32_t address, uint8_t value) {
    // A message from an earlier step must not be taken for one of this write.
    call.status.bMessageExist = false;
    const std::array<uint8_t, 1> bytes = {value};
    // A refused byte ends the step here, and the control bit is not sent.
    return WriteMemoryBlock(call, src, address, bytes) && SetControlBits(call, src, kUseNow);
}

// The three colour values share one byte, so changing one of them means sending all three.
bool SmartScanWriteRgbMux(TCommandCall& call, uint16_t src, const cfg::ScanJson& scan) {
    return SmartScanWriteByte(call, src, kSmartRgbMuxAddress,
                              PackRgbMux(static_cast<uint8_t>(Value(scan, "Red_MUX")),
                                         static_cast<uint8_t>(Value(scan, "Green_MUX")),
                                         static_cast<uint8_t>(Value(scan, "Blue_MUX"))));
}

bool SmartScanWriteModuleSize(TCommandCall& call, uint16_t src, const cfg::TTx& tx, bool varLength,
                              uint16_t realHeight, uint16_t realWidth, const cfg::ScanJson& scan) {
    call.status.bMessageExist = false;
    // Built in full before the first write, for a card as wide as the real one, not for the 512
    // the chip step starts from.
    const auto trial = MakeTrialConfiguration(tx, scan, realWidth);
    return WritePieces(call, src, ModuleSizePieces(scan, realWidth, realHeight)) &&
           WriteScanBlocks(call, src, *trial, varLength, scan);
}

// Differs from the module size step in its pieces only: it sends no module height and takes the
// card height from the scan. The tables that follow are the same.
bool SmartScanWriteRowsPerChannel(TCommandCall& call, uint16_t src, const cfg::TTx& tx, bool varLength,
                                  uint16_t realWidth, const cfg::ScanJson& scan) {
    call.status.bMessageExist = false;
    const auto trial = MakeTrialConfiguration(tx, scan, realWidth);
    return WritePieces(call, src, RowsPerChannelPieces(scan, realWidth)) &&
           WriteScanBlocks(call, src, *trial, varLength, scan);
}

}  // namespace kav::link
