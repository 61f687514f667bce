#pragma once
// The worker's requests of the screen-level sends and the version reads: what a window hands to
// SendCommand, and the runners the operation table registers.
#include <filesystem>

#include "config/link/cardblocks/block_written.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/scan/scan_library.h"

namespace kav::cfg {
class TTx;
}

namespace kav::link {

struct TWorkerJob;
struct TMfcMonitorState;

// A screen send: the configuration, the screen, its scan description, whether the gamma write saves,
// and the block-written flags of the caller. The pointers are not owned: the caller keeps them alive
// until the request has finished.
struct TScreenSendRequest {
    cfg::TTx* Tx = nullptr;
    int ScreenOrd = 0;
    cfg::ScanJson ScanObj;
    bool Save = false;  // only the gamma write reads it; the other kinds save as their kind says
    TBlockWritten* Written = nullptr;
    std::filesystem::path ConfigFolder;  // empty: the program's "Config" folder
};

// A version read of the receiving cards: the configuration whose display mode may switch.
struct TVersionReadRequest {
    cfg::TTx* Tx = nullptr;
};

bool RunScanSendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);  // Rxc_Scan
bool RunScanSaveRequest(TWorkerJob& job, const TControllerLookup& catalog,
                        TMfcMonitorState&);  // Scan_RamToFlash
bool RunPwmSendRequest(TWorkerJob& job, const TControllerLookup& catalog,
                       TMfcMonitorState&);  // PWM_RamToFlash
bool RunPolaritySendRequest(TWorkerJob& job, const TControllerLookup& catalog,
                            TMfcMonitorState&);  // Rxc_DAReverse, OEReverse
bool RunRgbMuxSendRequest(TWorkerJob& job, const TControllerLookup& catalog,
                          TMfcMonitorState&);  // Rxc_RGBMux
bool RunDisplaySendRequest(TWorkerJob& job, const TControllerLookup& catalog,
                           TMfcMonitorState&);  // Rxc_DPARAS, Rxc_RSTable
bool RunDisplaySaveRequest(TWorkerJob& job, const TControllerLookup& catalog,
                           TMfcMonitorState&);  // DPARA_RamToFlash
bool RunGammaSendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);  // Rxc_Gamma
bool RunTxcVersionRequest(TWorkerJob& job, const TControllerLookup& catalog,
                          TMfcMonitorState&);  // Txc_Version
bool RunRxcVersionRequest(TWorkerJob& job, const TControllerLookup& catalog,
                          TMfcMonitorState&);  // Rxc_Version
bool RunAllVersionRequest(TWorkerJob& job, const TControllerLookup& catalog,
                          TMfcMonitorState&);  // TxcRxc_Version

}  // namespace kav::link
