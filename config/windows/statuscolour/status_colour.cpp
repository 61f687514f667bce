/*
 * Maps a send result to a colour by tests in a fixed order; the range test relies on the numeric
 * order of TSendResult.
 */
#include "config/windows/statuscolour/status_colour.h"

namespace kav::cfgwin {

TStatusColor ReportStatusColor(cfg::TSendResult result, bool linkBusy, cfg::TSendResult lastRed) {
    if (result == cfg::seOK) return TStatusColor::Blue;
    if (result == cfg::seBusy) return TStatusColor::Black;
    if (result == cfg::seOpenCommError || (result >= cfg::seSendError && result <= lastRed))
        return linkBusy ? TStatusColor::Red : TStatusColor::Black;
    return TStatusColor::Keep;
}

}  // namespace kav::cfgwin
