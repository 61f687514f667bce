/*
 * Turns two kinds of worker request into sends: the connection parameters of receiving cards, and
 * the full parameters of one card. Both take their configuration from the request and refuse to
 * run without it, before anything goes to the link.
 */
#include "config/link/sysparams/sysparams_requests.h"

#include "config/link/screencheck/screen_validation.h"
#include "config/link/screensend/screen_requests.h"
#include "config/link/sysparams/single_card.h"
#include "config/link/sysparams/system_params.h"
#include "config/link/worker/worker_request.h"
#include "config/model/common/shared_data.h"

namespace kav::link {

bool RunSystemParamsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* request = job.request.ArgsAs<TScreenSendRequest>();
    if (request == nullptr || request->Tx == nullptr) return false;
    auto call = job.Call();
    // A configuration that fails its check sends nothing; the check also gives every card its address.
    std::string problem;
    // This must come before either send, since they address cards by what the check assigned.
    if (!ValidateScreenConfiguration(*request->Tx, problem, job.guard.prompter(), LibraryLoadLimits())) {
        job.status.szMessagestr = problem;
        job.status.bMessageExist = true;
        job.guard.PostStatus(job.wnd(), job.status);
        return false;
    }
    // AllSend wins over areas set by hand. With custom areas and AllSend off, only the port chosen
    // in the link is sent.
    if (!request->Tx->TxcArea_Custom || job.link.AllSend)
        return SendSystemParameters(call, catalog, job.request.MessageStr, *request->Tx, request->ScreenOrd);
    return SendPortSystemParameters(call, catalog, job.request.MessageStr, *request->Tx, request->ScreenOrd);
}

bool RunSingleCardRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    const auto* request = job.request.ArgsAs<TScreenSendRequest>();
    // The send's own clearing of the marks is not reached from here, so this return does it
    // itself.
    if (request == nullptr || request->Tx == nullptr || request->Written == nullptr) {
        // The single-card marks never outlive a request, also one that could not run.
        job.link.AloneRxcSend = false;
        job.link.CurRxcOrd = 0;
        return false;
    }
    // A folder named in the request goes before the shared configuration folder.
    const std::filesystem::path folder =
        request->ConfigFolder.empty() ? cfg::SharedData().Paths.ConfigFolder : request->ConfigFolder;
    const TScreenSendArgs args{
        *request->Tx, request->ScreenOrd, request->ScanObj, job.request.MessageStr, true, *request->Written,
        folder};
    auto call = job.Call();
    return SendSingleRxcParameters(call, catalog, args);
}

}  // namespace kav::link
