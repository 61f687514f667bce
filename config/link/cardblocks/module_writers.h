#pragma once
// The module-parameter writes of one receiving card (or all cards of a port at once): the pieces of
// block 0, the register block and the scan-dependent tables, optionally saved to flash; and the full
// parameter write of one card. Progress goes to the window in counted steps.
#include <cstdint>
#include <filesystem>

#include "config/link/cardblocks/block_written.h"
#include "config/link/commands/command_primitives.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// What the module writers are given besides the addressed packet: the configuration and screen, the
// chip's "Write_Once", whether the cards take scan tables of variable length, the scan description,
// progress and save switches, the block-written flags to set, and the Config folder of the Silan files.
struct TModuleWriteArgs {
    const cfg::TTx& tx;
    int screenIndex = 0;
    int writeOnce = 0;
    bool varLength = false;
    const cfg::ScanJson& scan;
    bool showProgress = false;
    bool save = false;
    TBlockWritten& written;
    std::filesystem::path configFolder;
};

// Standard driver chips: 11 steps, and the save of the written blocks when asked.
bool WriteModuleParameters(TCommandCall& call, uint16_t expectedSrc, const TModuleWriteArgs& args);
// Silan driver chips: the Silan RS table, row order and data blocks, 15 steps, and the save with the
// four Silan blocks. Every Silan file is read before anything is sent.
bool WriteModuleParametersSilan(TCommandCall& call, uint16_t expectedSrc, const TModuleWriteArgs& args);

// The card-specific inputs of the full write.
struct TCardWriteArgs {
    const cfg::TRxc& card;
    uint16_t originX = 0;  // origin of the card's sending area
    uint16_t originY = 0;
    uint8_t deviceIndex = 0;
    uint8_t portIndex = 0;
    bool writeBright = false;
    uint8_t brightness = 0;
};

// Every parameter block of one card: 20 counted steps, 31 with the save. `done` is the caller's
// counter and keeps the steps already counted when a write fails.
bool WriteAllRxcParameters(TCommandCall& call, uint16_t expectedSrc, const TModuleWriteArgs& args,
                           const TCardWriteArgs& card, uint32_t& done, uint32_t total);

}  // namespace kav::link
