#pragma once
// The firmware update of a video processor: checks that a firmware package fits the connected model and
// writes each part it carries into the device's flash, then has the device take the new firmware.
#include <cstdint>
#include <span>
#include <string>

#include "config/link/videoproc/tasks/fwupdate/firmware_update_port.h"
#include "platform/win/clock.h"

namespace kav::vp {

struct TQIVFirmwareUpdateRequest {
    std::string MessageStr;  // the request's text, closed with " successfully!" or " failed!"
    bool applyAll = false;
    uint8_t device = 1;         // thrd_qiv_AddressNo
    uint16_t expectedType = 0;  // thrd_qiv_type: the model the console is connected to
    std::span<const uint8_t> package;
};

// Runs the update on the worker thread. A part whose write fails is reported and the update goes on
// with the next part as far as the device allows, but the request then ends as failed
// (seCommandGroupError) rather than with the success text.
bool RunQIVUpdateFirmware(QIVFirmwareUpdatePort& port, const TQIVFirmwareUpdateRequest& request,
                          const win::Clock& clock = win::SystemClock());

}  // namespace kav::vp
