/*
 * Writes the edited record to the device and reads the result back, after a device check shared by
 * the generations. RunQIVSetupParasRequest unpacks the worker's request, RunQIVSetupParasTask
 * fixes the step total before the check and branches by protocol. RunListWrite serves 1 to 3 with
 * one write and up to three read-backs; protocol 0 goes to the item-wise setup, whose step shares
 * are kept here and must match the steps taken there.
 */
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"

#include <bit>
#include <optional>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/flash_blocks.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"
#include "config/link/videoproc/tasks/setupparas/setup_proto0.h"

namespace kav::vp {

namespace {

constexpr std::uint16_t kEdidFlashWords = 26;
constexpr std::uint32_t kEdidFlashAddress = 0xAA000;

// Shares of the groups of sign bits 3 to 14 as (multiple of polls, constant).
struct Share {
    std::uint32_t polls, constant;
};
// Indexed by the sign bit; 0 to 2 are zero because the fixed part of QIVSetupProto0Total covers
// them. Bit 7, for example, is eight picture items of polls + 1 steps, so a new item there needs
// its share raised.
constexpr Share kShares[15] = {{0, 0}, {0, 0}, {0, 0}, {2, 1}, {2, 1}, {2, 1}, {3, 2}, {8, 8},
                               {3, 3}, {2, 1}, {2, 2}, {3, 2}, {5, 4}, {4, 4}, {3, 3}};

std::uint32_t Total(std::uint16_t protocol, std::uint16_t sign, std::uint32_t polls) {
    switch (protocol) {
        case 0:
            return QIVSetupProto0Total(sign, polls);
        case 1:
        case 2:
            return 2 * polls + 5;
        case 3:
            return 2 * polls + 3;
        default:
            return 1;
    }
}

// Whole-list write of generations 1 to 3.
bool RunListWrite(QIVTaskEnv& env, const std::string& messageStr, const cfg::TQIV_para& para,
                  TQIVSteps& steps) {
    TQIVCall& call = env.call;
    const std::uint16_t protocol = env.profile.QIV_Protocol;
    const std::uint8_t device = para.Address_No;
    bool result = true;
    const QIVBytes list = BuildQIVSetupList(env.profile, para);
    if (!WaitQIVReady(call, messageStr, device, steps)) return false;

    call.AddressDevice(device);
    bool written = false;
    if (protocol == 3) {
        written = WriteQIVTriples(call, device, messageStr, list);
    } else {
        // Generations 1 and 2 take their triples as a sub-block under another sub-command.
        written = WriteQIVSubBlock(call, QIVDeviceAddress(device), messageStr,
                                   ToByte(QIVSubCommand::kWriteList), list);
    }
    if (!written) {
        FinishSteps(steps);
        SayQIVResult(call, messageStr + QIVTextFailed() + QIVTextNotDone(), cfg::seqivSetupErr);
        return false;
    }
    steps.Step();
    const bool finished =
        WaitQIVFinished(call, messageStr + QIVTextDone() + QIVTextReadBack(), device, steps);

    cfg::tag_QIVParameters block;
    // The read-backs are independent: a failed one is remembered in result and the next is still
    // tried, so the console gets what could be read.
    if (ReadQIVValues(call, device, 0, QIVBlockCount(protocol), block)) {
        ReportQIVBlock(call, block, para.QIV_Type, device);
    } else {
        result = false;
        call.link.SendResult = cfg::seQIVReadErr;
    }
    steps.Step();
    // Generation 3 has crop and EDID among the indexes of its main block, from 128 and 170, so
    // only the others need the two extra reads.
    if (protocol != 3) {
        cfg::tag_QIVEDIDParas edid;
        call.AddressDevice(device);
        if (QueryQIVEdidFlash(call, edid, kEdidFlashWords, kEdidFlashAddress, QIVDeviceAddress(device))) {
            edid.QIV_Type = para.QIV_Type;
            edid.Address_No = device;
            SendQIVDataReport(call, QIVReport_Edid, edid);
        } else {
            result = false;
            call.link.SendResult = cfg::seQIVReadErr;
        }
        steps.Step();
        cfg::tag_QIVCropParas crop;
        call.AddressDevice(device);
        if (QueryQIVCrop(call, QIVDeviceAddress(device), crop)) {
            crop.QIV_Type = para.QIV_Type;
            crop.Address_No = device;
            SendQIVDataReport(call, QIVReport_Crop, crop);
        } else {
            result = false;
            call.link.SendResult = cfg::seQIVReadErr;
        }
        steps.Step();
    }
    // The wording follows the finish wait, the result code the read-backs.
    call.status.szMessagestr = messageStr + (finished ? QIVTextOk() : QIVTextDone());
    // Each later exchange overwrites the link's code: a failed read is told at the end.
    call.link.SendResult = result ? cfg::seOK : cfg::seQIVReadErr;
    call.Report();
    return result;
}

}  // namespace

std::uint32_t QIVSetupProto0Total(std::uint16_t sign, std::uint32_t polls) {
    // Example: sign 0x0088 selects bits 3 and 7; with polls = 10 the total is 67 + 21 + 88 = 176.
    std::uint32_t total = 5 * polls + 17;
    for (unsigned bit = 3; bit <= 14; ++bit) {
        if ((sign >> bit) & 1U) total += kShares[bit].polls * polls + kShares[bit].constant;
    }
    return total;
}

bool RunQIVSetupParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t sign, bool applyAll,
                          cfg::TQIV_para& para) {
    TQIVCall& call = env.call;
    const std::uint16_t protocol = env.profile.QIV_Protocol;
    TQIVSteps steps(call, Total(protocol, sign, QIVIdlePolls(call)));
    cfg::tag_QIVVersion version;
    // A value here means the check has settled the task, so nothing is written.
    if (const std::optional<bool> ended = QIVCheckEnds(CheckQIVDevice(
            env, para.Address_No, para.QIV_Type, applyAll, steps, version, {.waitFrameGap = true})))
        return *ended;
    if (protocol >= 1 && protocol <= 3) return RunListWrite(env, messageStr, para, steps);
    if (protocol == 0) return RunQIVSetupProto0(env, messageStr, sign, para, steps);
    // Other protocols have no write path: the count is run out so the progress ends, then the
    // refusal is said.
    FinishSteps(steps);
    SayQIVResult(call,
                 messageStr + QIVTextFailed() + TrFormat("Current model %s is not supported!", kDeviceWord),
                 cfg::seqivSetupErr);
    return false;
}

bool RunQIVSetupParasRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    // The record behind the pointer is passed on by reference and not copied here, because the
    // generation 0 path changes a field of it.
    cfg::TQIV_para* para = QIVRequestPara(request);
    if (para == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    const auto& args = *request.ArgsAs<link::TQIVParasRequest>();
    return RunQIVSetupParasTask(env, request.MessageStr, args.qiv_SpecialSign, args.ApplyAll, *para);
}

}  // namespace kav::vp
