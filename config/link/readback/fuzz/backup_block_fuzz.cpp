// Feeds arbitrary bytes to the backup-block readers as a screen block and a sending-device block, and
// to the parameter-area readers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "config/link/readback/backup_blocks.h"
#include "config/link/readback/param_areas.h"
#include "config/model/screen/screen.h"
#include "config/model/screen/tx.h"

// One TTx goes through all the readers in turn, so the later ones also meet the state the earlier
// ones left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kav::link;
    const std::span<const uint8_t> bytes(data, size);
    kav::cfg::TTx tx;
    if (const auto header = DecodeScreenBackupHeader(bytes)) {
        const std::size_t screensLength = std::size_t{header->screens} * header->screenRecordSize;
        const auto rest = bytes.subspan(kScreenBackupHeader);
        std::vector<uint8_t> outputs;
        // Cut to the bytes present, as first() must not exceed the span. A header claiming 330
        // bytes with 100 left gives all 100 to the screen reader and none to the card reader.
        const auto screens = rest.first(std::min(screensLength, rest.size()));
        ApplyScreenRecords(*header, screens, tx, outputs);
        ApplyCardRecords(*header, rest.subspan(screens.size()), outputs, tx);
    }
    if (const auto header = DecodeTxcBackupHeader(bytes)) {
        ApplyTxcBackupHeader(*header, tx);
        ApplyTxcBackupRecords(*header, bytes.subspan(kTxcBackupHeader), 1, tx);
    }
    ApplyTxcParamArea(bytes, tx);
    kav::cfg::TScreen screen;
    // The low bit of the first byte picks the refresh variant; empty input uses 0.
    ApplyRxcParamArea(bytes, size > 0 ? data[0] & 1 : 0, screen);
    return 0;
}
