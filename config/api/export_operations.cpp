/*
 * Binds each slot of ExportOperations to a link-layer function and lists the slots left unbound.
 * The five sending slots run over a link that is already open and narrow the number in ExportArgs
 * to what the link function takes; the three detection slots are handed the guard and the link
 * instead of an open call. The lambdas capture nothing, so the table can be copied and keeps no
 * state between calls.
 */
#include "config/api/export_operations.h"

#include <string>

#include "config/link/flashsave/rxc_flash_save.h"
#include "config/link/mcudata/mcu_send.h"
#include "config/link/screenstate/bright_lock.h"
#include "config/link/screenswitch/screen_switch.h"
#include "config/link/search/controller_detection.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/screen/tx.h"

namespace kav::api {
namespace {

// The exports report to no window: their progress texts have no prefix.
constexpr win::WindowHandle kNoWindow = 0;
const std::string kNoPrefix;

// The controller catalog is the library's, opened at start-up; it is looked up at each call so that
// a catalog reopened later is the one used.
link::TControllerLookup Catalog() {
    return link::TControllerLookup::Library();
}

}  // namespace

ExportOperations BuiltExportOperations() {
    ExportOperations operations;
    // Only the low byte is passed on, so a level outside 0 to 255 wraps instead of being clamped:
    // 300 becomes 44 and -1 becomes 255.
    operations.SendBrightLevel = [](link::TCommandCall& call, cfg::TTx&, const ExportArgs& args) {
        return link::SendBrightLevel(call, Catalog(), kNoPrefix, static_cast<uint8_t>(args.value & 0xFF));
    };
    // Just the low byte 1 locks: 0, 2 and 255 unlock, while 257 locks because its low byte is 1.
    operations.SendScreenLock = [](link::TCommandCall& call, cfg::TTx&, const ExportArgs& args) {
        return link::SendScreenLock(call, Catalog(), kNoPrefix, (args.value & 0xFF) == 1);
    };
    // Unlike the lock, any non-zero low byte means on: 2 is on, but 256 is off.
    operations.SendSwitchStatus = [](link::TCommandCall& call, cfg::TTx& tx, const ExportArgs& args) {
        const cfg::tag_MfcConfig none{};
        return link::SendSwitchStatus(call, Catalog(), kNoPrefix, tx, args.mfc != nullptr ? *args.mfc : none,
                                      (args.value & 0xFF) != 0);
    };
    operations.SendMcuDataToAll = [](link::TCommandCall& call, cfg::TTx& tx, const ExportArgs&) {
        return link::SendMcuDataToAll(call, Catalog(), kNoPrefix, tx);
    };
    operations.SaveRxcParamsToFlash = [](link::TCommandCall& call, cfg::TTx&, const ExportArgs& args) {
        return link::SaveRxcParamsToFlash(call, Catalog(), kNoPrefix, args.blocks);
    };
    operations.DetectFirstController = [](link::TLinkGuard& guard, link::TCommunication& link,
                                          bool& videoProcessorMode, std::int32_t& vsm) {
        return link::DetectFirstController(guard, link, kNoWindow, Catalog(), videoProcessorMode, vsm);
    };
    operations.DetectReceiverCards = [](link::TLinkGuard& guard, link::TCommunication& link) {
        return link::DetectReceiverCards(guard, link, kNoWindow, Catalog());
    };
    operations.DetectQIVController = [](link::TLinkGuard& guard, link::TCommunication& link,
                                        bool& videoProcessorMode, std::int32_t& vsm) {
        // The link function has no output for the mode, so a controller found this way sets the
        // flag, and a failed detection clears whatever the caller had in it.
        const bool found = link::DetectQIVController(guard, link, kNoWindow, Catalog(), vsm);
        videoProcessorMode = found;
        return found;
    };
    return operations;
}

// A new slot needs its own note call here, or it could stay empty unreported. The result is empty
// when all are bound, and its views point at string literals, so they stay valid after the table
// is gone.
std::vector<std::string_view> MissingOperations(const ExportOperations& operations) {
    std::vector<std::string_view> missing;
    const auto note = [&](bool present, std::string_view name) {
        if (!present) missing.push_back(name);
    };
    note(static_cast<bool>(operations.SendBrightLevel), "SendBrightLevel");
    note(static_cast<bool>(operations.SendScreenLock), "SendScreenLock");
    note(static_cast<bool>(operations.SendSwitchStatus), "SendSwitchStatus");
    note(static_cast<bool>(operations.SendMcuDataToAll), "SendMcuDataToAll");
    note(static_cast<bool>(operations.SaveRxcParamsToFlash), "SaveRxcParamsToFlash");
    note(static_cast<bool>(operations.DetectFirstController), "DetectFirstController");
    note(static_cast<bool>(operations.DetectReceiverCards), "DetectReceiverCards");
    note(static_cast<bool>(operations.DetectQIVController), "DetectQIVController");
    return missing;
}

}  // namespace kav::api
