#pragma once
// The configuration readback: a screen configuration rebuilt from the backup blocks the controllers
// keep in flash and from their parameter areas. The result is a new configuration that the caller
// adopts; a failed readback gives none.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/loadareas/load_areas.h"
#include "config/link/readback/register_readback.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// What the readback looks up beside the controller catalog: the validation's load limits, the chip
// catalog of the register models and the folder of the Silan data files.
struct TReadBackEnv {
    TLoadLimitsLookup limits;
    TChipCatalog chips;
    std::filesystem::path silanFolder;

    // The library's catalogs and folders.
    static TReadBackEnv Library();
};

// The readers; the frame addresses the controller, whose reply comes from `expectedSrc`. The backup
// readers set `noBackup` when the controller holds no backup block at all.
bool ReadTxcBackupBlock(TCommandCall& call, uint16_t expectedSrc, cfg::TTx& tx, uint32_t address,
                        uint8_t versionSub, uint16_t controlType, bool* noBackup = nullptr);
bool ReadScreenBackupBlock(TCommandCall& call, uint16_t expectedSrc, cfg::TTx& tx, uint32_t address,
                           bool* noBackup = nullptr);
bool ReadTxcParamsBack(TCommandCall& call, uint16_t expectedSrc, cfg::TTx& tx, uint32_t address);
bool ReadScreenParamsBack(TCommandCall& call, uint16_t expectedSrc, cfg::TTx& tx, int screenIndex,
                          uint32_t address, const TReadBackEnv& env);
// The three custom gamma tables from the card's memory (all three read; false when any failed).
bool ReadCustomGammaBack(TCommandCall& call, uint16_t expectedSrc, cfg::TRxc_DPARA& dpara);

// Rebuilds the configuration; `result` is empty on failure. A configuration that the validation
// rejects is still returned (true), without the screens' parameter areas. `noBackup` tells whether it
// failed because a controller holds no backup block (none was ever loaded into it).
bool ReadBackConfiguration(TCommandCall& call, const TControllerLookup& catalog, const TReadBackEnv& env,
                           const std::string& label, std::unique_ptr<cfg::TTx>& result,
                           bool* noBackup = nullptr);

// Where the worker leaves the configuration of a readback request for its window.
class TReadBackSlot {
  public:
    void Put(std::unique_ptr<cfg::TTx> tx, bool noBackup = false);
    // The configuration read back, taken over by the caller; empty when none.
    std::unique_ptr<cfg::TTx> Take();
    // The last readback failed because a controller held no backup block.
    bool NoBackup();

  private:
    std::mutex mutex_;  // guards tx_ and noBackup_ (the worker puts, the window's thread takes)
    std::unique_ptr<cfg::TTx> tx_;
    bool noBackup_ = false;
};

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// Request SendType_ReadBack: the request carries the slot that receives the configuration.
struct TReadBackRequest {
    std::shared_ptr<TReadBackSlot> Slot;
};
bool RunReadBackRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
