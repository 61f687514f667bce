#pragma once
// Writers of the Silan driver-chip blocks. They send blocks read beforehand with LoadSilanBlocks, so
// that a bad data file is refused before anything goes to the card.
#include <cstdint>

#include "config/link/cardblocks/silan_files.h"
#include "config/link/commands/command_primitives.h"

namespace kav::link {

// "RSTable_Silan" (padded on request), then its unpadded length to "RSTable_Len".
bool WriteRSTableSilan(TCommandCall& call, uint16_t expectedSrc, bool pad1024, const TSilanBlocks& blocks);
// "RowOrder_Silan" likewise, with its length to "RSTable_Len" as well.
bool WriteRowOrderSilan(TCommandCall& call, uint16_t expectedSrc, bool pad1024, const TSilanBlocks& blocks);
bool WriteSilanPm(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks);
bool WriteSilanDm0(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks);
bool WriteSilanDm1(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks);
bool WriteSilanDm2(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks);
// Red, green, blue; stops at the first failed write.
bool WriteSilanGamma(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks);

// Reads the Silan blocks; on a bad file reports the file and line to the window (message 1124) and
// gives nothing.
std::optional<TSilanBlocks> LoadSilanBlocksReported(TCommandCall& call,
                                                    const std::filesystem::path& configFolder,
                                                    const cfg::TRxc_DPARA& d);

}  // namespace kav::link
