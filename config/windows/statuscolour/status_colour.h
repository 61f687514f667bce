#pragma once
// The colour of a window's status line after a worker report.
#include "config/model/common/send_result.h"

namespace kav::cfgwin {

enum class TStatusColor { Keep, Blue, Red, Black };

// seOK blue; seBusy black; seOpenCommError and seSendError .. `lastRed` (the last link error the
// window colours) red while the link is busy, else black; other results keep the colour.
TStatusColor ReportStatusColor(cfg::TSendResult result, bool linkBusy, cfg::TSendResult lastRed);

}  // namespace kav::cfgwin
