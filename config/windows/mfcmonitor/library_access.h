#pragma once
// How the multi-function-card windows reach the library's state: `f` runs with the state under the
// library's lock; false (and `f` not run) before the start-up export or after the unload. The link,
// its guard and the worker outlive every window, so a handler may take references to them under the
// lock and use them after it (their own locks guard them), which keeps busy boxes out of the lock.
#include <functional>
#include <optional>
#include <string>

#include "config/api/library_state.h"
#include "config/link/guard/link_messages.h"
#include "config/model/common/send_result.h"
#include "config/windows/statuscolour/status_colour.h"
#include "platform/win/messages.h"

namespace kav::cfgwin {

using TLibraryAccess = std::function<bool(const std::function<void(api::LibraryState&)>&)>;

// A worker report as a window's status bar shows it.
struct TMfcStatusLine {
    std::string text;
    TStatusColor colour = TStatusColor::Keep;
};

// What a window does with its report beyond the status line, under the library's lock; `result` is
// the request's once it has ended, the link's while it runs.
using TMfcReportHandler =
    std::function<void(api::LibraryState& state, const link::TStatusReport& report, cfg::TSendResult result)>;

// Takes the report `id` from the link guard and gives its status line (`lastRed` as for
// ReportStatusColor), after `more` ran with it; nullopt without a library or without that report.
std::optional<TMfcStatusLine> TakeMfcReport(const TLibraryAccess& access, win::LParam id,
                                            cfg::TSendResult lastRed, const TMfcReportHandler& more = {});

}  // namespace kav::cfgwin
