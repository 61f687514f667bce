#include "config/link/defaults/defaults_request.h"

#include "config/link/defaults/default_params.h"
#include "config/link/screensend/screen_requests.h"
#include "config/link/worker/worker_request.h"

namespace kav::link {

bool RunDefaultParamsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* request = job.request.ArgsAs<TScreenSendRequest>();
    if (request == nullptr || request->Tx == nullptr || request->Written == nullptr) return false;
    auto call = job.Call();
    // Mixed versions warned of, not forced, the full blocks saved, card by card where screens share a
    // port, and a position block of 128 x 96.
    const TDefaultsRun run{*request->Tx,           request->ScreenOrd, true, true, false, 16, {128, 96, 128},
                           job.request.MessageStr, *request->Written};
    return SendDefaultParameters(call, catalog, run, true, false);
}

}  // namespace kav::link
