#include "config/windows/mfcmonitor/library_access.h"

#include "config/link/guard/link_guard.h"

namespace kav::cfgwin {

TMfcStatusColor MfcStatusColor(cfg::TSendResult result, bool linkBusy, cfg::TSendResult lastRed) {
    if (result == cfg::seOK) return TMfcStatusColor::Blue;
    if (result == cfg::seBusy) return TMfcStatusColor::Black;
    if (result == cfg::seOpenCommError || (result >= cfg::seSendError && result <= lastRed))
        return linkBusy ? TMfcStatusColor::Red : TMfcStatusColor::Black;
    return TMfcStatusColor::Keep;
}

std::optional<TMfcStatusLine> TakeMfcReport(const TLibraryAccess& access, win::LParam id,
                                            cfg::TSendResult lastRed, const TMfcReportHandler& more) {
    std::optional<TMfcStatusLine> line;
    access([&](api::LibraryState& s) {
        if (!s.guard || !s.link) return;
        const auto report = s.guard->TakeReport(id);
        if (!report) return;
        const cfg::TSendResult result = report->Result.value_or(s.link->SendResult);
        line = TMfcStatusLine{report->Status.szMessagestr, MfcStatusColor(result, s.link->bBusy, lastRed)};
        if (more) more(s, *report, result);
    });
    return line;
}

}  // namespace kav::cfgwin
