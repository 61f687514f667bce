// The status colour after a report, with the last red result of the debug console (incompatible) and
// of the send-card dialogs (no multi-function card).
#include "config/windows/statuscolour/status_colour.h"

#include <gtest/gtest.h>

namespace kav::cfgwin {
namespace {

// Runs one table for both kinds of window, since the same function serves them and only `lastRed`
// differs.
TEST(StatusColourTest, ByResultAndBusyLink) {
    struct Case {
        cfg::TSendResult result;
        bool busy;
        cfg::TSendResult lastRed;
        TStatusColor colour;
    };
    // Each limit also appears below as a result of its own on a busy link and must come out red:
    // the end of the range belongs to it.
    const cfg::TSendResult console = cfg::seUnCompatbile;
    const cfg::TSendResult dialogs = cfg::seNoMuli;
    // Link errors appear with the link busy and idle, which decides between red and black. seBusy
    // must be black even on a busy link, and results outside the range, such as seSearchError for
    // the dialogs, must give Keep.
    for (const Case& c : {
             Case{cfg::seOK, false, console, TStatusColor::Blue},
             Case{cfg::seSendError, true, console, TStatusColor::Red},
             Case{cfg::seSendError, false, console, TStatusColor::Black},
             Case{cfg::seOpenCommError, true, console, TStatusColor::Red},
             Case{cfg::seUnCompatbile, true, console, TStatusColor::Red},
             Case{cfg::seBusy, true, console, TStatusColor::Black},
             Case{cfg::SeNoScreen, true, console, TStatusColor::Keep},
             Case{cfg::seOK, false, dialogs, TStatusColor::Blue},
             Case{cfg::seSendError, true, dialogs, TStatusColor::Red},
             Case{cfg::seNoMuli, true, dialogs, TStatusColor::Red},
             Case{cfg::seSearchError, true, dialogs, TStatusColor::Keep},
             Case{cfg::seOpenCommError, false, dialogs, TStatusColor::Black},
             Case{cfg::seBusy, true, dialogs, TStatusColor::Black},
             Case{cfg::SeNoScreen, true, dialogs, TStatusColor::Keep},
         }) {
        // All rows share this one check, so the values are streamed to tell which row failed.
        EXPECT_EQ(ReportStatusColor(c.result, c.busy, c.lastRed), c.colour)
            << c.result << " busy " << c.busy << " last red " << c.lastRed;
    }
}

}  // namespace
}  // namespace kav::cfgwin
