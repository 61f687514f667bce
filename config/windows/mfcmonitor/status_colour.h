#pragma once
// Colours the status bar of a multi-function-card window after a report.
#include "config/windows/mfcmonitor/library_access.h"

class QStatusBar;

namespace kav::cfgwin {

void ApplyStatusColour(QStatusBar* bar, TMfcStatusColor colour);

}  // namespace kav::cfgwin
