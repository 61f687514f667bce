/*
 * Sends Silan blocks that are already in memory to the card, each under its own address and name.
 * A caller first gets the set from LoadSilanBlocksReported, which turns a refused file into a
 * window message and an empty result, and then passes that set to the writers. The RS table and
 * the row order share one path that also sends a length; the other blocks go out unpadded and
 * without one.
 */
#include "config/link/cardblocks/silan_writers.h"

#include "config/link/cardblocks/block_addresses.h"
#include "config/link/cardblocks/card_writers.h"
#include "config/link/cardblocks/table_bytes.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// The block is taken by value, so the padding changes this copy and leaves the caller's set as it
// was read.
bool WriteBitBlock(TCommandCall& call, uint16_t expectedSrc, bool pad1024, std::vector<uint8_t> block,
                   uint32_t address, const char* name) {
    // Must be taken before the padding: a 20-byte table padded to 1024 bytes still reports 20.
    const auto length = static_cast<uint16_t>(block.size());
    PadTo1024(block, pad1024);
    // The length follows only a successful block write; if the block fails, no length is sent.
    return WriteNamedBlock(call, expectedSrc, address, block, name) &&
           WriteRSTableLen(call, expectedSrc, length);
}

}  // namespace

bool WriteRSTableSilan(TCommandCall& call, uint16_t expectedSrc, bool pad1024, const TSilanBlocks& blocks) {
    return WriteBitBlock(call, expectedSrc, pad1024, blocks.rsTable, kAddrRSTable, "RSTable_Silan");
}

bool WriteRowOrderSilan(TCommandCall& call, uint16_t expectedSrc, bool pad1024, const TSilanBlocks& blocks) {
    return WriteBitBlock(call, expectedSrc, pad1024, blocks.rowOrder, kAddrRowOrder, "RowOrder_Silan");
}

bool WriteSilanPm(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks) {
    return WriteNamedBlock(call, expectedSrc, kAddrSilanPm, blocks.pm, "pm_Silan");
}

bool WriteSilanDm0(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks) {
    return WriteNamedBlock(call, expectedSrc, kAddrSilanDm0, blocks.dm0, "dm0_Silan");
}

bool WriteSilanDm1(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks) {
    return WriteNamedBlock(call, expectedSrc, kAddrSilanDm1, blocks.dm1, "dm1_Silan");
}

bool WriteSilanDm2(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks) {
    return WriteNamedBlock(call, expectedSrc, kAddrSilanDm2, blocks.dm2, "dm2_Silan");
}

bool WriteSilanGamma(TCommandCall& call, uint16_t expectedSrc, const TSilanBlocks& blocks) {
    return WriteNamedBlock(call, expectedSrc, kAddrGammaR, blocks.gamma[0], "GammaR_Silan") &&
           WriteNamedBlock(call, expectedSrc, kAddrGammaG, blocks.gamma[1], "GammaG_Silan") &&
           WriteNamedBlock(call, expectedSrc, kAddrGammaB, blocks.gamma[2], "GammaB_Silan");
}

std::optional<TSilanBlocks> LoadSilanBlocksReported(TCommandCall& call,
                                                    const std::filesystem::path& configFolder,
                                                    const cfg::TRxc_DPARA& d) {
    // Only a refused data file is handled here; an exception of another type passes on to the
    // caller.
    try {
        return LoadSilanBlocks(configFolder, d);
    } catch (const TSilanFileError& e) {
        call.status.szMessagestr = win::_("The Silan data file cannot be read: ") + e.what();
        call.status.bMessageExist = true;
        // The text and its flag have to be set before this call, which is given the status to
        // post.
        call.guard.PostStatus(call.wnd, call.status);
        return std::nullopt;
    }
}

}  // namespace kav::link
