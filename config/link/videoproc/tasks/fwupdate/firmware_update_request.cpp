/*
 * Unpacks a worker request into the device number, model type, flag and package bytes the update
 * works on, then runs it over a port built for this one call.
 */
#include "config/link/videoproc/tasks/fwupdate/firmware_update_request.h"

#include <algorithm>

#include "config/link/videoproc/tasks/fwupdate/firmware_blocks_port.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_update_task.h"

namespace kav::vp {

bool RunQIVUpdateFirmwareTask(TQIVCall& call, const TQIVTaskBlocks& blocks,
                              const link::TWorkerRequest& request) {
    const auto* args = request.ArgsAs<link::TQIVDataRequest>();
    if (args == nullptr) {
        call.link.SendResult = cfg::seSendError;
        return false;
    }
    std::span<const uint8_t> package;
    // The declared length is capped at the buffer's size: 5000 declared over 4096 held gives 4096.
    // Without a buffer the span stays empty and the update refuses it.
    if (args->SendChar) {
        package = std::span<const uint8_t>(*args->SendChar)
                      .first(std::min<std::size_t>(args->nSendLength, args->SendChar->size()));
    }
    QIVFirmwareBlocksPort port(call, blocks.identify, blocks.currentProfile().protocol);
    const TQIVFirmwareUpdateRequest update{request.MessageStr, args->ApplyAll, args->qiv_AddressNo,
                                           args->qiv_type, package};
    return RunQIVUpdateFirmware(port, update);
}

}  // namespace kav::vp
