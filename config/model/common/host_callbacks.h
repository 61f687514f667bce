#pragma once
// The procedures through which the configuration library calls back into the host program. The
// entry points store the pointers the host passes at start-up; the model and the link call the host
// through the Notify functions, on whichever thread runs the operation.
#include <cstdint>
#include <string_view>

#include "config/model/common/host_callback_types.h"

namespace kav::cfg {

struct THostCallbacks {
    TunoraLinkUseCallback linkUse = nullptr;
    TunoraUnusedCallback unused2 = nullptr;
    TunoraUnusedCallback unused3 = nullptr;
    TunoraConnectStateCallback connectState = nullptr;
    TunoraFrameRateCallback frameRate = nullptr;
};

// Replaces the stored callbacks (all null clears them).
void SetHostCallbacks(const THostCallbacks& callbacks);
THostCallbacks GetHostCallbacks();

// Tells the host that the library takes (phase 0) or hands back (phase 1) the link; `mode` is the
// link's Tx_Mode and `adapterId` the raw-Ethernet adapter in use (at most 4096 UTF-16 characters are
// passed). Nothing happens when the host gave no callback.
void NotifyHostLinkUse(int32_t phase, int32_t flag, int32_t mode, std::string_view adapterId);
// 1 when sending devices were found, 0 when none answered.
void NotifyHostConnectState(int32_t state);
// The first sending card's frame rate.
void NotifyHostFrameRate(int32_t rate);

}  // namespace kav::cfg
