/*
 * Turns display parameters and tables into bytes and writes each block to its fixed address in the
 * card's parameter memory. The byte layouts come from the builder functions; the writers here
 * choose the blocks, their order and what a failure stops. Nearly all writes pass through
 * WriteNamedBlock, which also hands the bytes to the debug copy. The writers keep no state, and
 * blocks acknowledged before a failure are not undone.
 */
#include "config/link/cardblocks/card_writers.h"

#include <filesystem>

#include "config/link/cardblocks/block_addresses.h"
#include "config/link/cardblocks/table_bytes.h"
#include "config/model/common/files.h"
#include "config/model/registers/pwm_model.h"

namespace kav::link {

// The debug copy is made after the write was acknowledged, so a block that failed leaves none. The
// name serves just as the file name under Debug and is not sent to the card.
bool WriteNamedBlock(TCommandCall& call, uint16_t expectedSrc, uint32_t address,
                     std::span<const uint8_t> bytes, const char* name) {
    if (!WriteMemoryBlock(call, expectedSrc, address, bytes)) return false;
    cfg::SaveDebugCopy(bytes, std::filesystem::path("Debug") / name);
    return true;
}

bool WritePwmBlock(TCommandCall& call, uint16_t expectedSrc, const cfg::TRxc_DPARA& d,
                   const cfg::ScanJson& scan) {
    cfg::TRegisterBlock block;
    if (!d.Pwm_Register_HR) {
        block.assign(kEmptyPwmBlockLength, 0);
    } else if (const auto* model = dynamic_cast<const cfg::TPWM_Model*>(d.Pwm_HR.get())) {
        // The Silan chip is loaded by its own data blocks.
        if (model->Mode() == 17) return true;
        block = model->BuildRegdata(scan, d);
    }
    return WriteNamedBlock(call, expectedSrc, kAddrPwm, block, "PWM");
}

bool WriteDparaBlocks(TCommandCall& call, uint16_t expectedSrc, uint8_t rxcHighRefresh, uint32_t frameRate,
                      const cfg::TRxc_DPARA& d) {
    if (!WriteNamedBlock(call, expectedSrc, kAddrDpara0, Dpara0Bytes(d), "DPARA_0")) return false;
    const TRefreshKind kind = RefreshKindOf(rxcHighRefresh);
    // Success, not failure: the common block is all such a set gets. WriteRSTable and
    // WriteRowOrder treat the same case as an error.
    if (kind == TRefreshKind::Other) return true;
    const bool hr = kind == TRefreshKind::HighRefresh;
    // The chain stops at the first block that fails. Addresses 95 and 105, which lie among these
    // blocks, are written by WriteSparaBlock and WriteRSTableLen.
    return WriteNamedBlock(call, expectedSrc, kAddrDpara1, Dpara1Bytes(d, hr), "DPARA_1") &&
           WriteNamedBlock(call, expectedSrc, kAddrDpara2, TimingBytes(d, hr), "DPARA_2") &&
           WriteNamedBlock(call, expectedSrc, kAddrDpara3, Dpara3Bytes(d, hr), "DPARA_3") &&
           WriteNamedBlock(call, expectedSrc, kAddrDpara4, AfterglowBytes(d, frameRate), "DPARA_4");
}

bool WriteHighRefreshPara(TCommandCall& call, uint16_t expectedSrc, const cfg::TRxc_DPARA& d) {
    if (!WriteNamedBlock(call, expectedSrc, kAddrHighRefresh0, HighRefreshPara0(d), "HighRefresh_Para0_0"))
        return false;
    if (d.Display_Mode_HR == cfg::Display_PWM_HR) return true;
    return WriteNamedBlock(call, expectedSrc, kAddrHighRefresh1, HighRefreshPara1(d), "HighRefresh_Para0_1");
}

bool WriteBrightBlock(TCommandCall& call, uint16_t expectedSrc, uint8_t second, uint8_t brightness) {
    // The card's order is the reverse of the parameters': brightness goes to 128 and second to
    // 129.
    const std::array<uint8_t, 2> bytes = {brightness, second};
    return WriteNamedBlock(call, expectedSrc, kAddrBright, bytes, "Bright");
}

// The tables and their flags are passed as blue, green, red but sent as red, green, blue. All six
// arguments come in runs of one type, so the compiler does not notice swapped colours. A colour
// that is not chosen counts as success, and with none chosen nothing is sent.
bool WriteGammaTables(TCommandCall& call, uint16_t expectedSrc, const cfg::TGAM_TABLE& tableB,
                      const cfg::TGAM_TABLE& tableG, const cfg::TGAM_TABLE& tableR, bool sendB, bool sendG,
                      bool sendR) {
    if (sendR && !WriteNamedBlock(call, expectedSrc, kAddrGammaR, GammaTableBytes(tableR), "GAM_R"))
        return false;
    if (sendG && !WriteNamedBlock(call, expectedSrc, kAddrGammaG, GammaTableBytes(tableG), "GAM_G"))
        return false;
    if (sendB && !WriteNamedBlock(call, expectedSrc, kAddrGammaB, GammaTableBytes(tableB), "GAM_B"))
        return false;
    return true;
}

bool WriteSparaBlock(TCommandCall& call, uint16_t expectedSrc, const TSparaValues& values) {
    const auto bytes = SparaBytes(values);
    if (!WriteNamedBlock(call, expectedSrc, kAddrSpara, bytes, "SPARA")) return false;
    // Word C starts at byte 2 of the block and is stored low byte first, so bytes[2] is its low
    // byte. The card keeps this byte a second time at 95, and both places must be written together
    // to agree. The plain memory write leaves the debug copy of the full block as it is.
    const std::array<uint8_t, 1> wordC = {bytes[2]};
    return WriteMemoryBlock(call, expectedSrc, kAddrSparaWordC, wordC);
}

bool WriteNoSignalByte(TCommandCall& call, uint16_t expectedSrc, uint8_t value, const char* name) {
    const std::array<uint8_t, 1> bytes = {value};
    return WriteNamedBlock(call, expectedSrc, kAddrNoSignal, bytes, name);
}

bool WriteScanYQTable(TCommandCall& call, uint16_t expectedSrc, bool pad1024, int rowsLimit, int rows,
                      int cols, bool varLength, const cfg::ScanJson& scan) {
    auto bytes = ScanYQTableBytes(scan, rowsLimit, rows, cols, varLength);
    // Padding comes after the table is built and before the write, so the padded bytes are part of
    // the block sent and of its debug copy.
    PadTo1024(bytes, pad1024);
    return WriteNamedBlock(call, expectedSrc, kAddrSTable, bytes, "STable");
}

bool WriteRSTableLen(TCommandCall& call, uint16_t expectedSrc, uint16_t count) {
    // Low byte first: a count of 300 (0x012C) is sent as 2C 01.
    const std::array<uint8_t, 2> bytes = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    return WriteNamedBlock(call, expectedSrc, kAddrRSTableLen, bytes, "RSTable_Len");
}

bool WriteRSTable(TCommandCall& call, uint16_t expectedSrc, uint8_t rxcHighRefresh, bool pad1024,
                  const cfg::TRxc_DPARA& d) {
    auto items = RSTableBytes(d, RefreshKindOf(rxcHighRefresh));
    // The builder gives no items for a set that is neither normal nor high refresh; leaving here
    // keeps the card's present table and count.
    if (!items) return false;
    PadTo1024(items->bytes, pad1024);
    // The count is sent once the table has been acknowledged, so a failed table write leaves the
    // old count in place. It is the builder's item count, which padding does not change.
    return WriteNamedBlock(call, expectedSrc, kAddrRSTable, items->bytes, "RSTable") &&
           WriteRSTableLen(call, expectedSrc, items->count);
}

bool WriteRowOrder(TCommandCall& call, uint16_t expectedSrc, uint8_t rxcHighRefresh, bool pad1024,
                   const cfg::TRxc_DPARA& d) {
    // Works like WriteRSTable, but the row order has no separate count to send.
    auto items = RowOrderBytes(d, RefreshKindOf(rxcHighRefresh));
    if (!items) return false;
    PadTo1024(items->bytes, pad1024);
    return WriteNamedBlock(call, expectedSrc, kAddrRowOrder, items->bytes, "RowOrder");
}

bool WriteETable(TCommandCall& call, uint16_t expectedSrc, const cfg::ScanJson& scan) {
    return WriteNamedBlock(call, expectedSrc, kAddrETable, ETableBytes(scan), "ETable");
}

bool WriteChMux(TCommandCall& call, uint16_t expectedSrc, const cfg::TRxc_ChMux& mux) {
    // The channels are split because bytes 41 and 42 hold Conf_Num and the option byte: Ch0-Ch23
    // fill 17-40 and Ch24-Ch31 fill 43-50. If the first part fails, the second is not sent.
    return WriteNamedBlock(call, expectedSrc, kAddrChMux, ChMuxLowBytes(mux), "ChMux") &&
           WriteNamedBlock(call, expectedSrc, kAddrChMux24, ChMuxHighBytes(mux), "ChMux24_31");
}

bool WriteDataOffsetTable(TCommandCall& call, uint16_t expectedSrc, bool dataOffsetCh,
                          const cfg::TDATA_OFFSET& offsets) {
    return WriteNamedBlock(call, expectedSrc, kAddrDataOffsets, DataOffsetBytes(dataOffsetCh, offsets),
                           "DataOffset");
}

bool WriteDoors(TCommandCall& call, uint16_t expectedSrc, const cfg::TScreen& screen, uint16_t cardExtent,
                const cfg::TRxc& card) {
    const auto [first, second] = DoorBlocks(card, screen.RouteSeq, cardExtent);
    // Both results are stored before they are combined; joining the two calls with && would skip
    // doors 5-8 after a failure of doors 1-4. Both blocks use the same debug name.
    const bool firstOk = WriteNamedBlock(call, expectedSrc, kAddrDoors1, first, "Door");
    const bool secondOk = WriteNamedBlock(call, expectedSrc, kAddrDoors2, second, "Door");
    return firstOk && secondOk;
}

}  // namespace kav::link
