#pragma once
// Gives a status bar the colour of a report; Keep leaves it as it is.
#include "config/windows/statuscolour/status_colour.h"

class QStatusBar;

namespace kav::cfgwin {

void ApplyStatusColor(QStatusBar* bar, TStatusColor colour);

}  // namespace kav::cfgwin
