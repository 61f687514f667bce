#pragma once
// The bytes of the receiving card's table blocks: scan order, RS table and row order, the map of
// empty positions, channel multiplexing, column data offsets and the door segments of a wide card.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "config/link/cardblocks/dpara_bytes.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc.h"
#include "config/model/screen/rxc_dpara.h"

namespace kav::link {

// Zeros appended up to 1024 bytes when `pad` is set and the data is shorter.
void PadTo1024(std::vector<uint8_t>& data, bool pad);

// "STable": rows 0 .. rows-1 of "SCAN_TABLEYQ" (cols entries a row); a row is kept when its first
// "ScanYQ_Pos" is at most rowsLimit x cols, as `varLength ? cols : 64` positions of 16 bits
// ("ScanYQ_Pos" - 1, zeros past the row's entries). Unpadded.
std::vector<uint8_t> ScanYQTableBytes(const cfg::ScanJson& scan, int rowsLimit, int rows, int cols,
                                      bool varLength);

// The RS table or row order in the width of the parameter set: 16-bit items in normal mode and in
// the high-refresh PWM display mode, low bytes otherwise. Nothing for a set that is neither. The item
// count is the table's number of entries.
struct TTableItems {
    std::vector<uint8_t> bytes;
    uint16_t count = 0;
};
std::optional<TTableItems> RSTableBytes(const cfg::TRxc_DPARA& d, TRefreshKind kind);
std::optional<TTableItems> RowOrderBytes(const cfg::TRxc_DPARA& d, TRefreshKind kind);

// "ETable": bit i set when entry i of "EMPTY_TABLE" has a non-zero "EMPTY_DATA" (at most 8192
// entries), eight to a byte from bit 0, zeros up to 1024 bytes.
std::vector<uint8_t> ETableBytes(const cfg::ScanJson& scan);

// "ChMux" (channels 0-23) and "ChMux24_31".
std::array<uint8_t, 24> ChMuxLowBytes(const cfg::TRxc_ChMux& mux);
std::array<uint8_t, 8> ChMuxHighBytes(const cfg::TRxc_ChMux& mux);

// The data-offset block: the flag byte, then 384 offsets of 16 bits, 0 staying 0 and v sent as
// 512 - v.
std::vector<uint8_t> DataOffsetBytes(bool dataOffsetCh, const cfg::TDATA_OFFSET& offsets);

// The two door blocks (at 52 and 82) of a card for the screen's route sequence and the card's extent
// along it. The card's doors are read, never changed.
std::pair<std::array<uint8_t, 12>, std::array<uint8_t, 8>> DoorBlocks(const cfg::TRxc& card,
                                                                      uint32_t routeSeq, uint16_t cardExtent);

}  // namespace kav::link
