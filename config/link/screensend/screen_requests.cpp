/*
 * Turns the worker's jobs into screen-level sends and version reads. The sends share
 * RunScreenRequest, which checks the request, builds the common arguments and passes them with a
 * call to one operation, so their runners differ only in the operation and the save flag. The
 * version reads go straight to their read functions, since they need no screen or scan. A request
 * that fails its checks returns false before a call is made from the job.
 */
#include "config/link/screensend/screen_requests.h"

#include "config/link/screensend/display_send.h"
#include "config/link/screensend/module_sends.h"
#include "config/link/screensend/scan_send.h"
#include "config/link/versions/version_reads.h"
#include "config/link/worker/worker_request.h"
#include "config/model/common/shared_data.h"

namespace kav::link {
namespace {

using TScreenOperation = bool (*)(TCommandCall&, const TControllerLookup&, const TScreenSendArgs&);

// A request without its configuration, a screen it does not have, or without block flags sends nothing.
bool RunScreenRequest(TWorkerJob& job, const TControllerLookup& catalog, bool save, TScreenOperation run) {
    // The order of the tests matters: Tx must be known to be set before its screen count is read.
    // With two screens, ScreenOrd may be 0 or 1.
    const auto* request = job.request.ArgsAs<TScreenSendRequest>();
    if (request == nullptr || request->Tx == nullptr || request->Written == nullptr) return false;
    if (request->ScreenOrd < 0 || request->ScreenOrd >= request->Tx->ScreenCount()) return false;
    const std::filesystem::path folder =
        request->ConfigFolder.empty() ? cfg::SharedData().Paths.ConfigFolder : request->ConfigFolder;
    // The arguments refer to the caller's configuration and flags and to the scan description
    // inside the request, so all of these must stay alive until the operation returns. The step
    // text and the folder are copies.
    const TScreenSendArgs args{
        *request->Tx, request->ScreenOrd, request->ScanObj, job.request.MessageStr, save, *request->Written,
        folder};
    auto call = job.Call();
    return run(call, catalog, args);
}

// A missing request reads as false here, which has no effect because RunScreenRequest then refuses
// the same job.
bool SaveOfRequest(const TWorkerJob& job) {
    const auto* request = job.request.ArgsAs<TScreenSendRequest>();
    return request != nullptr && request->Save;
}

}  // namespace

bool RunScanSendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, false, &SendScanParameters);
}
// Runs the same operation as RunScanSendRequest; the save flag alone makes the difference.
bool RunScanSaveRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, true, &SendScanParameters);
}
// The save flag is fixed to true, so the request's own Save is not looked at. The lambda binds the
// kind of module send, because TScreenOperation has no parameter for it.
bool RunPwmSendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, true,
                            [](TCommandCall& c, const TControllerLookup& l, const TScreenSendArgs& a) {
                                return SendModuleSend(c, l, TModuleSend::Pwm, a);
                            });
}
bool RunPolaritySendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, true,
                            [](TCommandCall& c, const TControllerLookup& l, const TScreenSendArgs& a) {
                                return SendModuleSend(c, l, TModuleSend::DaOe, a);
                            });
}
bool RunRgbMuxSendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, true,
                            [](TCommandCall& c, const TControllerLookup& l, const TScreenSendArgs& a) {
                                return SendModuleSend(c, l, TModuleSend::RgbMux, a);
                            });
}
bool RunDisplaySendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, false, &SendDisplayParams);
}
bool RunDisplaySaveRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, true, &SendDisplayParams);
}
// The one send whose save flag comes from the request, read before RunScreenRequest does its
// checks.
bool RunGammaSendRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunScreenRequest(job, catalog, SaveOfRequest(job), &SendGamma);
}

// Needs no arguments, only the step text of the job.
bool RunTxcVersionRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    auto call = job.Call();
    return ReadTxcVersions(call, catalog, job.request.MessageStr);
}

bool RunRxcVersionRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* request = job.request.ArgsAs<TVersionReadRequest>();
    if (request == nullptr || request->Tx == nullptr) return false;
    auto call = job.Call();
    bool switched = false;
    const bool ok =
        ReadRxcVersions(call, catalog, job.request.MessageStr, false, true, true, *request->Tx, switched);
    // The switched display mode is reported only after a successful read, so the result of a
    // failed one is not overwritten. The request still returns true; SendResult carries the
    // notice.
    if (ok && switched) job.link.SendResult = cfg::SeRxcVersionHighRefreshUnCompatbile;
    return ok;
}

bool RunAllVersionRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* request = job.request.ArgsAs<TVersionReadRequest>();
    if (request == nullptr || request->Tx == nullptr) return false;
    auto call = job.Call();
    bool switched = false;
    // Follows the same rule as the card read: a switch during a successful read changes
    // SendResult, not the return value.
    const bool ok = ReadAllVersions(call, catalog, job.request.MessageStr, *request->Tx, switched);
    if (ok && switched) job.link.SendResult = cfg::SeRxcVersionHighRefreshUnCompatbile;
    return ok;
}

}  // namespace kav::link
