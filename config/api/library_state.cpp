/*
 * Builds the state behind the exports and takes it apart again. CreateLibraryState works in
 * dependency order: folders, catalogs and scan library first, then the screen configuration that
 * is read with their help, then the guard and the worker that run on the result. Steps that touch
 * files or devices go through Guarded and start from a default, so a failure leaves something
 * usable. SaveConfiguration writes the same configuration back, using the same ScreenListEnv as
 * the load. FreeLibraryState either frees the parts a request may be using or gives up their
 * ownership.
 */
#include "config/api/library_state.h"

#include <exception>
#include <optional>

#include <spdlog/spdlog.h>

#include "config/link/operations/operation_table.h"
#include "config/link/search/controller_lookup.h"
#include "config/link/transport/network_adapters.h"
#include "config/link/transport/serial_ports.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/tasks/qiv_library_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/host_callbacks.h"
#include "config/model/common/network_adapters.h"
#include "config/model/mfc_settings/mfc_config_file.h"
#include "config/model/registers/library_tx.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screenfile/screen_list_file.h"
#include "config/model/screenfile/screen_list_json.h"

namespace kav::api {
namespace {

// Runs one start-up step; a step that throws is logged and leaves what it had not done yet.
template <class Step>
void Guarded(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        spdlog::error("configuration library start-up: {}: {}", what, e.what());
    }
}

}  // namespace

// Takes no lock itself although it reads the shared catalogs, so the caller holds their mutex, as
// SaveConfiguration and the load in CreateLibraryState do. The scan library and the clock go in as
// plain pointers, so the result must not outlive them.
cfg::TScreenListEnv LibraryState::ScreenListEnv() const {
    cfg::TScreenListEnv env;
    auto& catalogs = cfg::LibraryCatalogs();
    env.controllers = catalogs.controllers.list;
    env.chips = catalogs.chips.list;
    env.scanLibrary = scanLibrary.get();
    if (comPorts) env.serialPorts = *comPorts;
    env.wiredAdapters = wiredAdapters;
    env.wirelessAdapters = wirelessAdapters;
    env.clock = &clock();
    env.frameRate = [](std::int32_t rate) { cfg::NotifyHostFrameRate(rate); };
    return env;
}

// Needs tx and qiv to be set, which CreateLibraryState ensures with its defaults. The catalogs
// stay locked from building the object until the file is written.
bool LibraryState::SaveConfiguration(const link::TCommunication& linkForFile) {
    try {
        std::lock_guard catalogsLock(cfg::LibraryCatalogs().mutex);
        // There is no object yet when start-up found no readable file or one whose top level is
        // not a JSON object; the first save then starts from an empty one.
        if (!screenList) screenList = std::make_unique<cfg::ConfigJson>(cfg::ConfigJson::object());
        cfg::BuildScreenListJson(*screenList, *tx, *qiv, linkForFile, ScreenListEnv());
        // A false result and an exception are logged differently, but both end in the false return
        // below.
        if (cfg::SaveJsonFile(paths.ScreenListPath, *screenList)) return true;
        spdlog::error("screen configuration: the folder of {} cannot be made", paths.ScreenListPath.string());
    } catch (const std::exception& e) {
        spdlog::error("screen configuration: {} not saved: {}", paths.ScreenListPath.string(), e.what());
    }
    return false;
}

std::unique_ptr<LibraryState> CreateLibraryState(LibraryEnvironment environment) {
    auto state = std::make_unique<LibraryState>();
    state->environment = std::move(environment);
    LibraryState& s = *state;
    // Refers to the state's own environment, because the parameter has been moved from by now.
    const DeviceRoots& roots = s.environment.roots;

    // This default link stays in use unless the configuration read below brings its own.
    s.link = std::make_unique<link::TCommunication>();
    Guarded("network adapters", [&] {
        cfg::ListNetworkAdapters(s.wiredAdapters, false, roots.net);
        cfg::ListNetworkAdapters(s.wirelessAdapters, true, roots.net);
    });
    s.comPorts = std::make_unique<std::vector<std::string>>();
    Guarded("serial ports",
            [&] { *s.comPorts = link::ListUsableComPorts(false, {}, s.clock(), roots.tty, roots.dev); });
    s.paths = cfg::MakeSharedPaths(s.environment.programFolder);
    Guarded("catalogs", [&] {
        cfg::OpenLibraryCatalogs();
        // Reached only when opening did not throw, so unloading closes the catalogs only if they
        // were opened.
        s.catalogsOpen = true;
    });
    // The empty index comes first because ScreenListEnv hands out this pointer and the shared data
    // is filled from it, even when loading fails.
    s.scanLibrary = std::make_unique<cfg::ConfigJson>(cfg::EmptyScanLibraryIndex());
    Guarded("scan library", [&] { cfg::LoadScanLibrary(*s.scanLibrary, s.paths.ScanFolder); });

    Guarded("screen configuration object", [&] {
        std::optional<cfg::ConfigJson> object;
        if (cfg::LoadJsonFile(s.paths.ScreenListPath, object) && object && object->is_object()) {
            s.screenList = std::make_unique<cfg::ConfigJson>(std::move(*object));
        }
    });
    s.mfcConfig = cfg::DefaultMfcConfig();
    Guarded("multi-function card settings", [&] { cfg::ReadMfcConfig(s.paths.SysSetupPath, s.mfcConfig); });
    s.sensors = SensorReadings{};
    Guarded("screen configuration", [&] {
        // Loading goes into a local model and the parts are moved out only after it returns. If it
        // throws, tx and qiv are still null and get their defaults below, and the link made at the
        // start stays.
        cfg::TScreenListModel model;
        {
            std::lock_guard catalogsLock(cfg::LibraryCatalogs().mutex);
            cfg::LoadScreenListFile(s.paths.ScreenListPath, s.ScreenListEnv(), model);
        }
        s.tx = std::move(model.tx);
        s.qiv = std::move(model.qiv);
        // The link can be replaced only here, before the worker is built with a reference to it.
        if (model.communication) s.link = std::move(model.communication);
    });
    // A configuration that could not be built at all still leaves a usable default.
    if (!s.tx) s.tx = std::make_unique<cfg::TTx>();
    if (!s.qiv) s.qiv = std::make_unique<cfg::Tqiv>();
    // Hands out a plain pointer while the state keeps ownership; FreeLibraryState sets it back to
    // null before tx goes.
    cfg::SetLibraryTx(s.tx.get());

    s.wiredCardTexts = std::make_unique<std::vector<std::string>>();
    s.wiredCardDevices = std::make_unique<std::vector<std::string>>();
    Guarded("wired network cards",
            [&] { link::ListWiredNetworkCards(*s.wiredCardTexts, *s.wiredCardDevices, roots.net); });

    // The guard holds the link lock; the worker needs it from its first request on.
    s.guard =
        std::make_unique<link::TLinkGuard>(s.clock(), s.environment.prompter.get(), roots.tty, roots.dev);
    s.worker = std::make_unique<link::TCommunicateThread>(*s.guard, *s.link);
    link::RegisterLinkOperations(*s.worker, link::TControllerLookup::Library());
    // Must exist before the tasks are registered, since they are given a reference to it.
    s.qivState = std::make_unique<vp::TQIVSharedState>();
    Guarded("video-processor catalog", [&] { s.qivState->QIVCatalogClassList = vp::QIVListCatalog().list; });
    vp::RegisterQIVTasks(*s.worker, *s.qivState, vp::QIVLibraryBlocks(*s.qivState));

    s.guard->LinkInterruptRequested = false;
    s.guard->LinkAcquireBusy = false;
    s.guard->ControllerSearchState = 0;
    s.readBackTx.reset();

    // What the other parts of the library read of the start-up state.
    cfg::TSharedData& shared = cfg::SharedData();
    shared.Paths = s.paths;
    shared.WiredAdapters = s.wiredAdapters;
    shared.WirelessAdapters = s.wirelessAdapters;
    shared.ScanLibrary = *s.scanLibrary;

    // A missing operation does not stop start-up. SendBrightness and SendScreenLock, for example,
    // then answer TUNORA_SEND_ERROR when called.
    for (std::string_view missing : MissingOperations(s.environment.operations)) {
        spdlog::warn("configuration library: operation {} is not available", missing);
    }
    return state;
}

void FreeLibraryState(std::unique_ptr<LibraryState> state) {
    if (!state) return;
    LibraryState& s = *state;
    // A request under way keeps using the link, its guard and the configuration: those stay.
    const bool requestUnderWay = s.link && s.link->bBusy;
    if (requestUnderWay) spdlog::warn("configuration library unloaded while a request runs");

    if (s.catalogsOpen) cfg::CloseLibraryCatalogs();
    s.catalogsOpen = false;
    if (requestUnderWay) {
        // release() gives up ownership without running the destructor, so the object stays valid
        // for the worker.
        static_cast<void>(s.guard.release());
    } else {
        s.guard.reset();
    }
    s.screenList.reset();
    s.scanLibrary.reset();
    // Comes before tx is freed, so that the library-wide pointer never refers to a destroyed
    // object.
    cfg::SetLibraryTx(nullptr);
    if (requestUnderWay) {
        static_cast<void>(s.tx.release());
        static_cast<void>(s.qiv.release());
    } else {
        s.tx.reset();
        s.qiv.reset();
    }
    s.readBackTx.reset();
    s.comPorts.reset();
    s.wiredCardTexts.reset();
    s.wiredCardDevices.reset();
    if (requestUnderWay) {
        static_cast<void>(s.worker.release());
        static_cast<void>(s.qivState.release());
        static_cast<void>(s.link.release());
    } else {
        // Idle, the worker only waits for its event: told to stop, it ends at once.
        s.worker.reset();
        s.qivState.reset();
        s.link.reset();
    }
    cfg::SharedData().Clear();
}

}  // namespace kav::api
