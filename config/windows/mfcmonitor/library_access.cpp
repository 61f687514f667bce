/*
 * Turns a report id into a status line: inside one access call it takes the report from the guard,
 * settles the result and runs the window's handler.
 */
#include "config/windows/mfcmonitor/library_access.h"

#include "config/link/guard/link_guard.h"

namespace kav::cfgwin {

std::optional<TMfcStatusLine> TakeMfcReport(const TLibraryAccess& access, win::LParam id,
                                            cfg::TSendResult lastRed, const TMfcReportHandler& more) {
    std::optional<TMfcStatusLine> line;
    access([&](api::LibraryState& s) {
        if (!s.guard || !s.link) return;
        const auto report = s.guard->TakeReport(id);
        if (!report) return;
        const cfg::TSendResult result = report->Result.value_or(s.link->SendResult);
        line = TMfcStatusLine{report->Status.szMessagestr, ReportStatusColor(result, s.link->bBusy, lastRed)};
        // Calling an empty std::function throws, so the default handler is skipped.
        if (more) more(s, *report, result);
    });
    return line;
}

}  // namespace kav::cfgwin
