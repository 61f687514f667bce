#pragma once
// How the multi-function-card windows reach the library's state: `f` runs with the state under the
// library's lock; false (and `f` not run) before the start-up export or after the unload. The link,
// its guard and the worker outlive every window, so a handler may take references to them under the
// lock and use them after it (their own locks guard them), which keeps busy boxes out of the lock.
#include <functional>

#include "config/api/library_state.h"
#include "config/model/common/send_result.h"

namespace kav::cfgwin {

using TLibraryAccess = std::function<bool(const std::function<void(api::LibraryState&)>&)>;

enum class TMfcStatusColor { Keep, Blue, Red, Black };

// The status bar's colour after a report: seOK blue; seBusy black; seOpenCommError and seSendError ..
// `lastRed` red while the link is busy, else black; other results keep the colour.
TMfcStatusColor MfcStatusColor(cfg::TSendResult result, bool linkBusy, cfg::TSendResult lastRed);

}  // namespace kav::cfgwin
