#pragma once
// What the write tasks of the worker thread share: their environment (the call, the connected
// model's profile, the identify block), the step counter, data reports to the console, the idle
// waits, and the device check that opens every write task.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/link/worker/worker_request.h"
#include "config/model/qiv/qiv_para.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

// Identifies the device whose address the frame is addressed to (command 0x82), with the text prefix,
// the result texts when `report`, and `retries` further attempts.
using QIVIdentifyFn = std::function<bool(TQIVCall& call, std::uint16_t address, const std::string& text,
                                         cfg::tag_QIVVersion& version, bool report, std::uint16_t retries)>;

// The "QIV_Protocol" of a model's catalog entry; none when the model or the attribute is missing.
using QIVCatalogProtocolFn = std::function<std::optional<std::uint16_t>(std::uint16_t type)>;

// What a task is given besides its request: the worker's call, the profile of the connected model
// (read only while the task runs), the identify block and the catalog's generation of a model.
struct QIVTaskEnv {
    TQIVCall& call;
    const tag_QIVRange& profile;
    QIVIdentifyFn identify;
    QIVCatalogProtocolFn catalogProtocol;
};

// `n` more steps done, reported; and the count set to the total, reported.
inline void AddSteps(TQIVSteps& steps, std::uint32_t n) {
    steps.Set(static_cast<std::int64_t>(steps.done()) + n);
}
inline void FinishSteps(TQIVSteps& steps) {
    steps.Set(steps.total());
}

// The ready wait (status bit 0, QIVIdlePollInterval apart) and the finish wait (bit 3,
// QIVIdlePollIntervalSpecial apart unless another pause is given), each counting QIVIdlePollCount
// steps in all.
bool WaitQIVReady(TQIVCall& call, const std::string& caption, std::uint8_t device, TQIVSteps& steps);
bool WaitQIVFinished(TQIVCall& call, const std::string& caption, std::uint8_t device, TQIVSteps& steps);
bool WaitQIVFinished(TQIVCall& call, const std::string& caption, std::uint8_t device, std::uint32_t pauseMs,
                     TQIVSteps& steps);
std::uint32_t QIVIdlePolls(const TQIVCall& call);

// The device check that opens a write task.
enum class QIVCheckOutcome : std::uint8_t {
    kFailed,    // no answer, another model, or setting not allowed: text and result code are set
    kApplyAll,  // the request applies to all devices: the task ends with true without writing
    kProceed,
};
// What a task returns when the device check ends it (false when the check failed, true for a request
// for all devices), or nothing when the task goes on.
inline std::optional<bool> QIVCheckEnds(QIVCheckOutcome outcome) {
    switch (outcome) {
        case QIVCheckOutcome::kFailed:
            return false;
        case QIVCheckOutcome::kApplyAll:
            return true;
        case QIVCheckOutcome::kProceed:
            break;
    }
    return std::nullopt;
}
struct QIVCheckOptions {
    bool waitFrameGap = false;  // wait QIVFrameGap after the identify (the parameter setup task)
};
// Identifies device n with "Read %s version", one retry and result texts; counts one step; refuses
// another model or a device that forbids setting (counter to total).
QIVCheckOutcome CheckQIVDevice(QIVTaskEnv& env, std::uint8_t device, std::uint16_t expectedType,
                               bool applyAll, TQIVSteps& steps, cfg::tag_QIVVersion& version,
                               QIVCheckOptions options = {});

// The parameter record a request of the worker carries (TQIVParasRequest): the request's own copy
// (std::shared_ptr<cfg::TQIV_para>) or the console's record (cfg::TQIV_para*); nullptr when none.
cfg::TQIV_para* QIVRequestPara(const link::TWorkerRequest& request);
// Ends a request that carries no record: nothing is sent.
bool RefuseQIVRequestWithoutRecord(TQIVCall& call, const std::string& messageStr);

// The texts the write tasks share, translated.
std::string QIVTextOk();         // " successfully!"
std::string QIVTextFailed();     // " failed!"
std::string QIVTextDone();       // " accomplish!"
std::string QIVTextReconnect();  // " Please reconnect!"
std::string QIVTextNotDone();    // " Parameters setting not completed!"
std::string QIVTextQuery();      // "Query %s parameters"
std::string QIVTextSame();       // "Parameters consistent with the %s, please modify the parameters!"
std::string QIVTextReadBack();   // "Read-back data"

// Sets the text and the result code and reports.
void SayQIVResult(TQIVCall& call, std::string text, cfg::TSendResult result);

}  // namespace kav::vp
