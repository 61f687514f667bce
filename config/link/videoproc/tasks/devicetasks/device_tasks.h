#pragma once
// Three short tasks that each send one command to one video processor after the device check: the
// VGA-DDC control code, a test pattern of one image (which first becomes the selected image), and the
// device clock set to the PC's local date and time.
#include <cstdint>
#include <string>

#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// The parameter that holds the selected image (0-based) on protocols 1 and 2; the console sends its
// test patterns with it as the parameter byte.
inline constexpr std::uint8_t kQIVSelectedImageIndex = 62;

// Device n, its expected model and the apply-to-all flag, as every request of the three tasks has them.
struct QIVDeviceTarget {
    std::uint8_t device = 1;
    std::uint16_t type = 0;
    bool applyAll = false;
};

// Command 0xB0 with the one code byte (the console's "VGA-DDC writing" sends 0x54).
bool RunQIVVgaTask(QIVTaskEnv& env, const std::string& messageStr, const QIVDeviceTarget& target,
                   std::uint8_t code);

// The test pattern of image `image` (0 = image 1): command 0xB0 with the parameter byte and the value
// (pattern number in the high byte; pattern 0 closes the test pattern). With parameter 62 the image is
// made the selected one first.
bool RunQIVTestPatternTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t image,
                           const QIVDeviceTarget& target, std::uint16_t value, std::uint8_t parameter);

// Command 0x87 with the PC's local date and time.
bool RunQIVTimingTask(QIVTaskEnv& env, const std::string& messageStr, const QIVDeviceTarget& target);

// The tasks for a worker request (TQIVItemRequest: device, type, apply-to-all; the code or parameter
// byte in qiv_addr, the value in qiv_data, the image in qiv_SpecialSign); a request without its item
// fails with nothing sent.
bool RunQIVVgaRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
bool RunQIVTestPatternRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
bool RunQIVTimingRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);

}  // namespace kav::vp
