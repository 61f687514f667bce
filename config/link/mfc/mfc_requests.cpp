/*
 * Runs the worker's multi-function-card requests by joining a queued job to one of the walks in
 * mfc_operations. A runner builds the call from the job and passes it on with the controller
 * lookup and the request's message text as label. Runners that need card settings or a screen
 * configuration fetch them through Args first, and its null result ends the request before the
 * link is used.
 */
#include "config/link/mfc/mfc_requests.h"

namespace kav::link {
namespace {

// The request's data; a request without it (or without the screen configuration it needs) fails.
const TMfcRequest* Args(TWorkerJob& job, bool needsTx) {
    const auto* args = job.request.ArgsAs<TMfcRequest>();
    // The second test reads args only once it is known not to be null.
    if (args == nullptr || (needsTx && args->Tx == nullptr)) {
        job.link.SendResult = cfg::seSendError;
        return nullptr;
    }
    return args;
}

}  // namespace

bool RunMfcConfigRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* args = Args(job, false);
    auto call = job.Call();
    // Tx may be null here: only Settings and ScreenOrd are passed on.
    return args && SendMfcConfigToAll(call, catalog, job.request.MessageStr, args->Settings, args->ScreenOrd);
}

bool RunMfcMonitorRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState& monitor) {
    const auto* args = Args(job, true);
    auto call = job.Call();
    // The && stops at null args, so args->Tx is not read then.
    return args &&
           MonitorMfcs(call, catalog, job.request.MessageStr, args->Settings, args->Tx->Tx_Mode, monitor);
}

bool RunMfcRelaysRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* args = Args(job, true);
    auto call = job.Call();
    return args && SetMfcRelaysAll(call, catalog, job.request.MessageStr, *args->Tx, args->ScreenOrd);
}

bool RunMfcReadAllRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    auto call = job.Call();
    return ReadMfcAll(call, catalog, job.request.MessageStr);
}

bool RunMfcVersionsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    auto call = job.Call();
    return ReadMfcVersions(call, catalog, job.request.MessageStr);
}

bool RunMfcDefaultsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    auto call = job.Call();
    return SetMfcDefaultParams(call, catalog, job.request.MessageStr);
}

}  // namespace kav::link
