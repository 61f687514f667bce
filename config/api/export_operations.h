#pragma once
// The controller operations that the exports run, one slot each. A slot stays empty until its
// operation is built; an export whose operation is missing answers as the operation failing.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "config/link/commands/command_primitives.h"
#include "config/link/guard/link_guard.h"
#include "config/model/linksettings/link_settings.h"

namespace kav::cfg {
class TTx;
}

namespace kav::api {

// The export's own arguments of a sending operation.
struct ExportArgs {
    std::int32_t value = 0;      // level, lock or on/off state
    link::TBlockFlags blocks{};  // saving to flash: the eleven block-written flags
};

// A sending operation: runs on the caller's thread over the link that the export opened; true on
// success, else it leaves its TSendResult in the link.
using SendOperation = std::function<bool(link::TCommandCall& call, cfg::TTx& tx, const ExportArgs& args)>;

// A detection opens and closes the link itself. `videoProcessorMode`: the controller's catalog entry
// enables the video-processor mode; `vsm`: the controller's VSM-support value.
using DetectController = std::function<bool(link::TLinkGuard& guard, link::TCommunication& link,
                                            bool& videoProcessorMode, std::int32_t& vsm)>;
using DetectCards = std::function<bool(link::TLinkGuard& guard, link::TCommunication& link)>;

struct ExportOperations {
    SendOperation SendBrightLevel;       // register value in args.value
    SendOperation SendScreenLock;        // args.value: low byte 1 locks
    SendOperation SendSwitchStatus;      // args.value: low byte 0 black
    SendOperation SendMcuDataToAll;      // what tx.MCU_Data_Type selects
    SendOperation SaveRxcParamsToFlash;  // args.blocks
    DetectController DetectFirstController;
    DetectCards DetectReceiverCards;
    DetectController DetectQIVController;
};

// The operations built so far.
ExportOperations BuiltExportOperations();

// Names of the empty slots, for the start-up log.
std::vector<std::string_view> MissingOperations(const ExportOperations& operations);

}  // namespace kav::api
