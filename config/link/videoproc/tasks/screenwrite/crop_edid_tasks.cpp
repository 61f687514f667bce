/*
 * Writes the crop rectangle or the EDID width, height and rate of the source chosen by `selector`,
 * and leaves the device alone when it already holds those values. Both tasks take the same path:
 * check the device, read the present values, wait until it is ready, write, wait until it has
 * finished, and read the parameter block back. Protocols 1 and 2 take the values as one block,
 * while protocol 3 gets only the parameters that differ. The EDID values of protocols 1 and 2 are
 * compared with, and read back from, flash.
 */
#include <array>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/flash_blocks.h"
#include "config/link/videoproc/protocol/commands/para_fields.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"

namespace kav::vp {

namespace {

// The EDID settings of generations 1 and 2 kept in flash: 26 words.
constexpr std::uint16_t kEdidFlashWords = 26;
constexpr std::uint32_t kEdidFlashAddress = 0xAA000;

// Returns false so that a caller can report and leave in one statement; Unchanged does the same
// with true.
bool Refused(TQIVCall& call, const std::string& messageStr) {
    SayQIVResult(call, messageStr + QIVTextFailed() + QIVTextNotDone(), cfg::seqivSetupErr);
    return false;
}

// A value that is already set counts as success and gets the same text as a completed write.
bool Unchanged(TQIVCall& call, const std::string& messageStr) {
    SayQIVResult(call, messageStr + QIVTextOk(), cfg::seOK);
    return true;
}

// Writes `list` of (index, record value) where the value read differs.
QIVBytes Differing(const cfg::tag_QIVParameters& read, std::uint8_t first,
                   std::span<const std::uint16_t> recordValues) {
    // Value i belongs to parameter first + i, so the values must come in parameter order: with
    // first 49 and {x, y, w, h}, a changed width is listed under 51.
    QIVBytes list;
    for (std::size_t i = 0; i < recordValues.size(); ++i) {
        const auto index = static_cast<std::uint8_t>(first + i);
        if (QIVValueOf(read, index) != recordValues[i]) AppendParamTriple(list, index, recordValues[i]);
    }
    return list;
}

// The return value and `proceed` give three answers: false means the check failed, true without
// `proceed` means the task ends as a success with nothing written, and both true means go on. A
// protocol outside 1 to 3 gets the second answer.
bool Open(QIVTaskEnv& env, const cfg::TQIV_para& para, bool applyAll, TQIVSteps& steps,
          cfg::tag_QIVVersion& version, bool& proceed) {
    proceed = false;
    switch (CheckQIVDevice(env, para.Address_No, para.QIV_Type, applyAll, steps, version)) {
        case QIVCheckOutcome::kFailed:
            return false;
        case QIVCheckOutcome::kApplyAll:
            return true;
        case QIVCheckOutcome::kProceed:
            proceed = env.profile.QIV_Protocol >= 1 && env.profile.QIV_Protocol <= 3;
            return true;
    }
    return false;
}

// Count a step, finish wait, read the block back and report it, close with success.
bool Tail(TQIVCall& call, const std::string& messageStr, std::uint16_t protocol, std::uint8_t device,
          std::uint16_t type, TQIVSteps& steps) {
    // The write was accepted before this runs, so the task ends in success whatever the wait and
    // the read-back bring.
    steps.Step();
    WaitQIVFinished(call, QIVTextQuery(), device, steps);
    ReadBackQIVBlock(call, protocol, device, type);
    SayQIVResult(call, messageStr + QIVTextOk(), cfg::seOK);
    return true;
}

bool ReadEdidFlash(TQIVCall& call, std::uint8_t device, cfg::tag_QIVEDIDParas& out) {
    call.AddressDevice(device);
    return QueryQIVEdidFlash(call, out, kEdidFlashWords, kEdidFlashAddress, QIVDeviceAddress(device));
}

// Words are found by their `ord`, not by their position in the list; a word that is absent reads
// as 0.
std::uint16_t EdidWord(const cfg::tag_QIVEDIDParas& edid, int index) {
    for (const auto& p : edid.Para) {
        if (p.ord == index) return p.data;
    }
    return 0;
}

}  // namespace

bool RunQIVCropParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t selector,
                         bool applyAll, const cfg::TQIV_para& para) {
    TQIVCall& call = env.call;
    // Tested before the device is contacted, and before `selector` is used to pick the record's
    // fields.
    if (selector >= kQIVCropSourceCount) return Refused(call, messageStr);  // no such input
    const std::uint8_t device = para.Address_No;
    // Room for the waits before and after the write, plus three single steps; two of them are the
    // one after the read and the one in Tail.
    TQIVSteps steps(call, 2 * QIVIdlePolls(call) + 3);
    cfg::tag_QIVVersion version;
    bool proceed = false;
    if (!Open(env, para, applyAll, steps, version, proceed)) return false;
    if (!proceed) return true;
    const std::uint16_t protocol = env.profile.QIV_Protocol;
    cfg::tag_QIVParameters read;

    // Open lets only 1 to 3 through, so this branch is for protocols 1 and 2.
    if (protocol != 3) {
        // One rectangle for every source; the selector only travels in the block's source byte.
        const bool readOk = ReadQIVValues(call, device, 47, 6, read);
        steps.Step();
        // The six parameters read from 47 on reach up to 52; the rectangle is 49 to 52, in this
        // order.
        const std::array<std::uint16_t, 4> xywh{para.Cut_X, para.Cut_Y, para.Cut_W, para.Cut_H};
        // After a failed read nothing is known about the device, so the write goes ahead even if
        // the values seem equal.
        if (readOk && Differing(read, 49, xywh).empty()) return Unchanged(call, messageStr);
        if (!WaitQIVReady(call, messageStr, device, steps)) return false;
        call.AddressDevice(device);
        // The block wants width and height before x and y, unlike the order used for the
        // comparison above.
        if (!WriteQIVCrop(call, QIVDeviceAddress(device), messageStr, ToByte(QIVSubCommand::kCropBlock),
                          static_cast<std::uint8_t>(selector),
                          {para.Cut_W, para.Cut_H, para.Cut_X, para.Cut_Y})) {
            return Refused(call, messageStr);
        }
    } else {
        // Each source has its own group of six parameters, of which the first four are the
        // rectangle: selector 2 gives 128 + 12 = 140, so x, y, w and h are 140 to 143.
        const auto first = static_cast<std::uint8_t>(128 + 6 * selector);
        const bool readOk = ReadQIVValues(call, device, first, 4, read);
        steps.Step();
        // Holds pointers to members, so the selector chooses which fields of `para` are used.
        const auto& c = QIVSourceCrop(selector);
        const std::array<std::uint16_t, 4> xywh{para.*c.x, para.*c.y, para.*c.w, para.*c.h};
        const QIVBytes list = Differing(read, first, xywh);
        if (readOk && list.empty()) return Unchanged(call, messageStr);
        if (!WaitQIVReady(call, messageStr, device, steps)) return false;
        if (!WriteQIVTriples(call, device, messageStr, list)) return Refused(call, messageStr);
    }
    call.Say(messageStr + QIVTextOk());
    return Tail(call, messageStr, protocol, device, version.QIV_Type, steps);
}

bool RunQIVEdidParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t selector,
                         bool applyAll, const cfg::TQIV_para& para) {
    TQIVCall& call = env.call;
    if (selector >= kQIVEdidInputCount) return Refused(call, messageStr);  // VGA and beyond have none
    const std::uint8_t device = para.Address_No;
    // Both branches below must use up the same five single steps, whichever way the values are
    // read back.
    TQIVSteps steps(call, 2 * QIVIdlePolls(call) + 5);
    cfg::tag_QIVVersion version;
    bool proceed = false;
    if (!Open(env, para, applyAll, steps, version, proceed)) return false;
    if (!proceed) return true;
    const std::uint16_t protocol = env.profile.QIV_Protocol;
    const auto& e = QIVInputEdid(selector);
    const std::array<std::uint16_t, 3> whr{para.*e.w, para.*e.h, para.*e.rate};

    if (protocol != 3) {
        cfg::tag_QIVEDIDParas edid;
        ReadEdidFlash(call, device, edid);
        steps.Step();
        // Three words per input, starting at word 4: selector 2 has its width, height and rate in
        // words 10, 11 and 12.
        const int first = 4 + 3 * selector;
        if (EdidWord(edid, first) == whr[0] && EdidWord(edid, first + 1) == whr[1] &&
            EdidWord(edid, first + 2) == whr[2]) {
            return Unchanged(call, messageStr);
        }
        if (!WaitQIVReady(call, messageStr, device, steps)) return false;
        call.AddressDevice(device);
        // The selector leads the block, so the device knows which input the three values belong
        // to.
        if (!WriteQIVEdid(call, QIVDeviceAddress(device), messageStr, ToByte(QIVSubCommand::kEdidBlock),
                          {selector, whr[0], whr[1], whr[2]})) {
            return Refused(call, messageStr);
        }
        call.Say(messageStr + QIVTextOk());
        steps.Step();
        WaitQIVFinished(call, QIVTextQuery(), device, steps);
        ReadBackQIVBlock(call, protocol, device, version.QIV_Type);
        steps.Step();
        cfg::tag_QIVEDIDParas after;
        // Read again after the finish wait to report the new state; if this read fails, only the
        // report is dropped and the task still succeeds.
        if (ReadEdidFlash(call, device, after)) {
            after.QIV_Type = version.QIV_Type;
            after.Address_No = device;
            SendQIVDataReport(call, QIVReport_Edid, after);
        }
        steps.Step();
    } else {
        cfg::tag_QIVParameters read;
        // Three parameters per input from 170 on: selector 2 gives 176 for the width, 177 for the
        // height and 178 for the rate.
        const auto first = static_cast<std::uint8_t>(170 + 3 * selector);
        ReadQIVValues(call, device, first, 3, read);
        steps.Step();
        // If only the rate differs, the list holds just the entry for first + 2, and the other two
        // parameters are not written.
        const QIVBytes list = Differing(read, first, whr);
        if (list.empty()) return Unchanged(call, messageStr);
        if (!WaitQIVReady(call, messageStr, device, steps)) return false;
        if (!WriteQIVTriples(call, device, messageStr, list)) return Refused(call, messageStr);
        call.Say(messageStr + QIVTextOk());
        steps.Step();
        WaitQIVFinished(call, QIVTextQuery(), device, steps);
        ReadBackQIVBlock(call, protocol, device, version.QIV_Type);
        // Stands in for the two steps that the other branch counts around its second flash read.
        AddSteps(steps, 2);
    }
    SayQIVResult(call, messageStr + QIVTextOk(), cfg::seOK);
    return true;
}

}  // namespace kav::vp
