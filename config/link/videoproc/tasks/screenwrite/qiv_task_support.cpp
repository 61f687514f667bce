/*
 * Supplies the steps that the write tasks have in common, from unpacking the request to the final
 * report. A task first obtains its record, then lets the device check decide whether it goes on,
 * and later uses the two status waits around its write. Outcomes go out through one function that
 * stores the result code in the link and reports the text, so both stay in step. Poll count and
 * pauses come from the shared state at the time of each call.
 */
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"

#include <chrono>
#include <memory>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/control_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {

// Zero and negative settings give 0. A plain cast would turn -1 into 4294967295 and ruin the step
// totals computed from it.
std::uint32_t QIVIdlePolls(const TQIVCall& call) {
    const std::int32_t n = call.state.QIVIdlePollCount.load();
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

bool WaitQIVReady(TQIVCall& call, const std::string& caption, std::uint8_t device, TQIVSteps& steps) {
    return WaitQIVStatusBit(call, caption, device, kQIVStatusBitReady,
                            static_cast<std::uint32_t>(call.state.QIVIdlePollInterval.load()),
                            static_cast<std::int32_t>(QIVIdlePolls(call)), steps);
}

bool WaitQIVFinished(TQIVCall& call, const std::string& caption, std::uint8_t device, std::uint32_t pauseMs,
                     TQIVSteps& steps) {
    return WaitQIVStatusBit(call, caption, device, kQIVStatusBitFinished, pauseMs,
                            static_cast<std::int32_t>(QIVIdlePolls(call)), steps);
}

bool WaitQIVFinished(TQIVCall& call, const std::string& caption, std::uint8_t device, TQIVSteps& steps) {
    return WaitQIVFinished(call, caption, device,
                           static_cast<std::uint32_t>(call.state.QIVIdlePollIntervalSpecial.load()), steps);
}

// The returned pointer owns nothing: it stays valid only as long as the request's copy or the
// console's record does.
cfg::TQIV_para* QIVRequestPara(const link::TWorkerRequest& request) {
    const auto* args = request.ArgsAs<link::TQIVParasRequest>();
    if (args == nullptr) return nullptr;
    // The pointer form of any_cast yields nullptr on another type instead of throwing, so the
    // second form can be tried next. The stored type must match exactly. An empty shared_ptr gives
    // nullptr, just like a missing record.
    if (const auto* owned = std::any_cast<std::shared_ptr<cfg::TQIV_para>>(&args->VPH_Paras.value)) {
        return owned->get();
    }
    if (const auto* console = std::any_cast<cfg::TQIV_para*>(&args->VPH_Paras.value)) return *console;
    return nullptr;
}

// Always returns false, so a caller can return its result directly.
bool RefuseQIVRequestWithoutRecord(TQIVCall& call, const std::string& messageStr) {
    SayQIVResult(call, messageStr + QIVTextFailed(), cfg::seqivSetupErr);
    return false;
}

// Texts that begin with a space are appended to a caption: "Set LED screen" becomes "Set LED
// screen successfully!". The query, same and read-back texts stand alone.
std::string QIVTextOk() {
    return Tr(kSucceeded);
}
std::string QIVTextFailed() {
    return Tr(kFailed);
}
std::string QIVTextDone() {
    return Tr(" accomplish!");
}
std::string QIVTextReconnect() {
    return Tr(" Please reconnect!");
}
std::string QIVTextNotDone() {
    return Tr(" Parameters setting not completed!");
}
std::string QIVTextQuery() {
    return TrFormat("Query %s parameters", kDeviceWord);
}
std::string QIVTextSame() {
    return TrFormat("Parameters consistent with the %s, please modify the parameters!", kDeviceWord);
}
std::string QIVTextReadBack() {
    return Tr("Read-back data");
}

void SayQIVResult(TQIVCall& call, std::string text, cfg::TSendResult result) {
    // The code is stored before the text is reported, so it is already in place when the report
    // goes out.
    call.link.SendResult = result;
    call.Say(std::move(text));
}

QIVCheckOutcome CheckQIVDevice(QIVTaskEnv& env, std::uint8_t device, std::uint16_t expectedType,
                               bool applyAll, TQIVSteps& steps, cfg::tag_QIVVersion& version,
                               QIVCheckOptions options) {
    TQIVCall& call = env.call;
    call.status.bMessageExist = false;
    const std::string prefix = TrFormat("Read %s version", kDeviceWord);
    call.AddressDevice(device);
    // Calling an empty std::function would throw, so a missing identify block counts as a failed
    // identify.
    if (!env.identify || !env.identify(call, QIVDeviceAddress(device), prefix, version, true, 1)) {
        SayQIVResult(call, prefix + QIVTextFailed() + QIVTextReconnect(), cfg::seQIVTypeErr);
        return QIVCheckOutcome::kFailed;
    }
    if (options.waitFrameGap) {
        call.guard.clock().SleepFor(std::chrono::milliseconds(call.state.QIVFrameGap.load()));
    }
    steps.Step();
    if (version.QIV_Type != expectedType || !version.Setup_Enable) {
        // A refusal ends the task early; the counter goes to the total so that the progress does
        // not stop halfway.
        FinishSteps(steps);
        // The type is tested first: a device of another model that also forbids setting is
        // reported as a different type.
        if (version.QIV_Type != expectedType) {
            SayQIVResult(call, TrFormat("%s type is different!", "Video processor") + QIVTextReconnect(),
                         cfg::seQIVTypeErr);
        } else {
            SayQIVResult(
                call,
                TrFormat("The current version of %s cannot set parameters, please upgrade to the latest "
                         "version!",
                         "Video processor"),
                cfg::seUnableSetup);
        }
        return QIVCheckOutcome::kFailed;
    }
    // A request for all devices checks the device it names and writes nothing: the other devices of a
    // cascade are written by requests of their own.
    if (applyAll) return QIVCheckOutcome::kApplyAll;
    return QIVCheckOutcome::kProceed;
}

}  // namespace kav::vp
