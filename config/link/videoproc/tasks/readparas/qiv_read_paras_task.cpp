/*
 * Identifies the device, checks that it has the expected type and may be set, then reads its
 * parameters, EDID, crop and schedule, sending each as a separate report. A failed identify or
 * check ends the run at once, whereas a failed read only spoils the final result and the remaining
 * reads still go on. The profile, fetched after the check, decides which of the reads are done.
 * The frame is addressed again before each exchange.
 */
#include "config/link/videoproc/tasks/readparas/qiv_read_paras_task.h"

#include <chrono>
#include <string>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/connect/qiv_connect_task.h"

namespace kav::vp {
namespace {

constexpr std::uint32_t kReadSteps = 5;  // identification, parameters, EDID, crop, schedule
constexpr const char* kReconnect = " Please reconnect!";
constexpr const char* kDeviceWordCapital = "Video processor";

// Generations 1 and 2 keep EDID and crop settings the task reads.
bool ReadsEdidAndCrop(std::uint16_t protocol) {
    return protocol == 1 || protocol == 2;
}

// Marks a record with its model and device number before it is reported, so the receiver can tell
// which device it describes.
template <typename Record>
void Stamp(Record& record, std::uint16_t type, std::uint8_t device) {
    record.QIV_Type = type;
    record.Address_No = device;
}

}  // namespace

bool RunQIVReadParasTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    // A request without these arguments falls back to a default item instead of dereferencing a
    // null pointer.
    const link::TQIVItemRequest item = request.ArgsAs<link::TQIVItemRequest>() != nullptr
                                           ? *request.ArgsAs<link::TQIVItemRequest>()
                                           : link::TQIVItemRequest{};
    const std::uint8_t n = item.qiv_AddressNo;
    const std::uint16_t expectedType = item.qiv_type;
    const std::string versionText = TrFormat("Read %s version", kDeviceWord);
    call.status.bMessageExist = false;
    // Only ever goes from true to false, so a later success cannot hide an earlier failed read.
    bool result = true;
    TQIVSteps steps(call, kReadSteps);

    cfg::tag_QIVVersion version;
    call.AddressDevice(n);
    if (!blocks.identify(call, QIVDeviceAddress(n), versionText, version, true, 1)) {
        call.link.SendResult = cfg::seQIVTypeErr;
        call.Say(versionText + Tr(kFailed) + Tr(kReconnect));
        return false;
    }
    call.guard.clock().SleepFor(std::chrono::milliseconds(call.state.QIVFrameGap.load()));
    steps.Step();

    if (version.QIV_Type != expectedType || !version.Setup_Enable) {
        // Jumps to the last step, as none of the remaining reads will happen.
        steps.Set(kReadSteps);
        // When the type differs and setting is not allowed either, the type is what gets reported.
        if (version.QIV_Type != expectedType) {
            call.link.SendResult = cfg::seQIVTypeErr;
            call.Say(TrFormat("%s type is different!", kDeviceWordCapital) + Tr(kReconnect));
        } else {
            call.link.SendResult = cfg::seUnableSetup;
            call.Say(
                TrFormat("The current version of %s cannot set parameters, please upgrade to the latest "
                         "version!",
                         kDeviceWordCapital));
        }
        return false;
    }
    if (item.ApplyAll) {
        // The device is there and may be set: nothing is read for an apply-to-all request.
        steps.Set(kReadSteps);
        call.Say(request.MessageStr + Tr(kSucceeded));
        return true;
    }

    const TQIVProfileFacts profile = blocks.currentProfile();
    call.AddressDevice(n);
    cfg::tag_QIVParameters params;
    // How many parameters are asked for depends on the profile's protocol.
    if (blocks.queryParameters(call, QIVDeviceAddress(n), 0,
                               static_cast<std::uint8_t>(QIVParameterCount(profile.protocol)), params)) {
        // The type check above has passed, so the expected type is also the one the device
        // reported.
        Stamp(params, expectedType, n);
        SendQIVDataReport(call, QIVReport_Parameters, params);
    } else {
        result = false;
    }
    steps.Step();

    if (ReadsEdidAndCrop(profile.protocol)) {
        call.AddressDevice(n);
        cfg::tag_QIVEDIDParas edid;
        if (blocks.queryEdid(call, QIVDeviceAddress(n), edid)) {
            Stamp(edid, expectedType, n);
            SendQIVDataReport(call, QIVReport_Edid, edid);
        } else {
            result = false;
        }
    }
    // Counted even when the EDID was skipped: the identify and the four reads always add up to
    // kReadSteps, whatever the device supports.
    steps.Step();

    if (ReadsEdidAndCrop(profile.protocol)) {
        call.AddressDevice(n);
        cfg::tag_QIVCropParas crop;
        if (blocks.queryCrop(call, QIVDeviceAddress(n), crop)) {
            Stamp(crop, expectedType, n);
            SendQIVDataReport(call, QIVReport_Crop, crop);
        } else {
            result = false;
        }
    }
    steps.Step();

    // The schedule depends on its own switch in the profile, not on the protocol generation as
    // EDID and crop do.
    if (profile.enableSchedule) {
        call.AddressDevice(n);
        cfg::tag_QIVSchedule schedule;
        if (blocks.readSchedule(call, QIVDeviceAddress(n),
                                TrFormat("Read the scheduled tasks from %s", kDeviceWord), schedule)) {
            Stamp(schedule, expectedType, n);
            SendQIVDataReport(call, QIVReport_Schedule, schedule);
        } else {
            result = false;
        }
    }
    steps.Step();

    // A failed read is told by seQIVReadErr even when a later exchange succeeded.
    call.link.SendResult = result ? cfg::seOK : cfg::seQIVReadErr;
    // One failed read makes the closing text say failed, although the reports of the reads that
    // worked have already been sent.
    call.Say(request.MessageStr + Tr(result ? kSucceeded : kFailed));
    return result;
}

}  // namespace kav::vp
