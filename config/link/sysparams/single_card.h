#pragma once
// Sending the complete parameter set to the one receiving card the operator chose (the link's
// AloneRxcSend with CurTxcOrd, CurPortOrd, CurRxcOrd): its firmware checked, every block written and
// saved, a neighbour's brightness copied, a restart when its firmware changed, and the configuration
// backup in its own flash. The single-card marks are reset after every run.
#include "config/link/screensend/scan_send.h"

namespace kav::link {

bool SendSingleRxcParameters(TCommandCall& call, const TControllerLookup& catalog,
                             const TScreenSendArgs& args);

}  // namespace kav::link
