#pragma once
// Everything the library's start-up export creates, kept until the library is unloaded: the link and
// its guard, the screen configuration, the lists of this PC's ports and adapters, the folders, the
// catalogs and scan library, the multi-function-card settings and sensor readings, and the
// communication worker.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/api/library_environment.h"
#include "config/api/sensor_readings.h"
#include "config/link/cardblocks/block_written.h"
#include "config/link/commands/command_primitives.h"
#include "config/link/guard/link_guard.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/common/records.h"
#include "config/model/common/shared_data.h"
#include "config/model/linksettings/link_settings.h"
#include "config/model/qiv/qiv.h"
#include "config/model/screen/tx.h"
#include "config/model/screenfile/json_text.h"
#include "config/model/screenfile/screen_list_env.h"

namespace kav::api {

// All fields are reached only under the library's export lock (ConfigLibrary), except exportBusy
// (read by the multi-function-card monitor's timer) and what the worker thread uses through the
// link guard's own locks.
struct LibraryState {
    LibraryEnvironment environment;
    win::Clock& clock() const {
        return environment.clock != nullptr ? *environment.clock : win::SystemClock();
    }

    // The link, and the guard that holds the link lock.
    std::unique_ptr<link::TCommunication> link;
    std::unique_ptr<link::TLinkGuard> guard;

    cfg::Ttag_adapterInfos wiredAdapters;
    cfg::Ttag_adapterInfos wirelessAdapters;
    std::unique_ptr<std::vector<std::string>> comPorts;  // usable serial ports, device paths
    cfg::TSharedPaths paths;
    bool catalogsOpen = false;

    // The screen configuration: the object read from "ScreenList.sc" and kept up to date by every
    // save, the sending device and the video-processor list.
    std::unique_ptr<cfg::ConfigJson> screenList;
    std::unique_ptr<cfg::ConfigJson> scanLibrary;
    std::unique_ptr<cfg::TTx> tx;
    std::unique_ptr<cfg::Tqiv> qiv;
    std::unique_ptr<cfg::TTx> readBackTx;  // present only between a read-back and its acceptance

    // Wired network cards for the windows: display texts and interface names.
    std::unique_ptr<std::vector<std::string>> wiredCardTexts;
    std::unique_ptr<std::vector<std::string>> wiredCardDevices;

    cfg::tag_MfcConfig mfcConfig;
    SensorReadings sensors;
    // MPARA, SPARA, DPARA, USER, GAM_R, GAM_G, GAM_B, STable, ETable, RSTable, RowOrder: written to
    // the receiving cards' memory and not yet known to be in flash. The one set of flags of the
    // library: the parameter writers set them on whichever thread they run (each flag is atomic).
    link::TBlockWritten blockWritten;

    // What the video-processor tasks and the console share; declared before the worker, whose tasks
    // use it, so that it outlives the worker.
    std::unique_ptr<vp::TQIVSharedState> qivState;

    std::unique_ptr<link::TCommunicateThread> worker;

    // Opens the video-processor console modally on the calling (user-interface) thread, as the console
    // export does; set by the library's exports once the state exists, empty where no console is built.
    std::function<void(std::int32_t languageId, bool txToQiv)> showQIVConsole;

    // True while an export runs a controller operation.
    std::atomic<bool> exportBusy = false;

    // What reading and saving the screen configuration needs.
    cfg::TScreenListEnv ScreenListEnv() const;
    // Writes the configuration with `linkForFile` as the link settings. False when the file could
    // not be written (the reason is logged).
    bool SaveConfiguration(const link::TCommunication& linkForFile);
    bool SaveConfiguration() { return SaveConfiguration(*link); }
};

// The start-up export's steps, in order. Never throws: a step that fails leaves its defaults and is
// logged.
std::unique_ptr<LibraryState> CreateLibraryState(LibraryEnvironment environment);

// Frees the state in the library's unload order. The worker is only asked to stop: when a request
// is under way (the link is held) the worker, the link, its guard and the configuration it may be
// using are left to the end of the process instead of being freed under it.
void FreeLibraryState(std::unique_ptr<LibraryState> state);

}  // namespace kav::api
