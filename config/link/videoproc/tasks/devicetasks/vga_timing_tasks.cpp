/*
 * Runs the VGA-DDC and clock tasks, and turns worker requests into calls of all three device
 * tasks. A request function takes the item out of the request, refuses a request that has none,
 * and passes the fields on to its task. Both tasks defined here go through RunSingleCommand, which
 * checks the device, addresses it, calls the given send function and reports the outcome.
 */
#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/tasks/devicetasks/device_tasks.h"

namespace kav::vp {

namespace {

// The device check, then `send` once the device may be set; an apply-to-all request ends after the
// check with true.
template <typename Send>
bool RunSingleCommand(QIVTaskEnv& env, const std::string& messageStr, const QIVDeviceTarget& target,
                      Send&& send) {
    // The two tasks count no steps; the worker hides their progress bar.
    TQIVSteps steps(env.call, 0);
    // Filled by the device check, which needs a place for it; nothing below reads it.
    cfg::tag_QIVVersion version;
    // The optional must be tested for a value, not for true: a stored false is a failed check and
    // ends the task just as a stored true does.
    if (const std::optional<bool> ended =
            QIVCheckEnds(CheckQIVDevice(env, target.device, target.type, target.applyAll, steps, version)))
        return *ended;
    env.call.AddressDevice(target.device);
    // The result of `send` alone decides between the success text with seOK and the failure text
    // with seqivSetupErr.
    if (!send(QIVDeviceAddress(target.device))) {
        SayQIVResult(env.call, messageStr + QIVTextFailed(), cfg::seqivSetupErr);
        return false;
    }
    SayQIVResult(env.call, messageStr + QIVTextOk(), cfg::seOK);
    return true;
}

const link::TQIVItemRequest* ItemOf(const link::TWorkerRequest& request) {
    // Gives null when the request carries no item, so each caller tests the pointer before using
    // it.
    return request.ArgsAs<link::TQIVItemRequest>();
}

// The values are matched by position, so their order has to follow the fields of QIVDeviceTarget:
// device, type, apply-to-all.
QIVDeviceTarget TargetOf(const link::TQIVItemRequest& item) {
    return {item.qiv_AddressNo, item.qiv_type, item.ApplyAll};
}

}  // namespace

bool RunQIVVgaTask(QIVTaskEnv& env, const std::string& messageStr, const QIVDeviceTarget& target,
                   std::uint8_t code) {
    return RunSingleCommand(env, messageStr, target, [&](std::uint16_t addr) {
        return SendQIVVgaCommand(env.call, addr, messageStr, code);
    });
}

bool RunQIVTimingTask(QIVTaskEnv& env, const std::string& messageStr, const QIVDeviceTarget& target) {
    return RunSingleCommand(env, messageStr, target,
                            [&](std::uint16_t addr) { return SetQIVClock(env.call, addr, messageStr); });
}

bool RunQIVVgaRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* item = ItemOf(request);
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    return RunQIVVgaTask(env, request.MessageStr, TargetOf(*item), item->qiv_addr);
}

bool RunQIVTestPatternRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* item = ItemOf(request);
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // The image comes from qiv_SpecialSign and the value from qiv_data. Both parameters are 16-bit
    // numbers, so a swap would still compile. With qiv_data 0x0200 and qiv_addr 62, pattern 2 is
    // sent with parameter byte 0x3E.
    return RunQIVTestPatternTask(env, request.MessageStr, item->qiv_SpecialSign, TargetOf(*item),
                                 item->qiv_data, item->qiv_addr);
}

bool RunQIVTimingRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* item = ItemOf(request);
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // The clock task takes only the target from the item; the code, value and image fields play no
    // part.
    return RunQIVTimingTask(env, request.MessageStr, TargetOf(*item));
}

}  // namespace kav::vp
