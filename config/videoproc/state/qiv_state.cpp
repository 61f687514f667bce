/*
 * Puts the waits, idle polling values, live-set interval and frame gap of the shared state back to
 * their default constants, overwriting whatever a caller had set before.
 */
#include "config/videoproc/state/qiv_state.h"

namespace kav::vp {

void TQIVSharedState::ResetTimingDefaults() {
    QIVFrameWaitTimeout = kDefaultFrameWaitTimeout;
    QIVMcuRestartWait = kDefaultMcuRestartWait;
    QIVCmd84WaitTimeout = kDefaultCmd84WaitTimeout;
    QIVTxcRestartWait = kDefaultTxcRestartWait;
    QIVIdlePollCount = kDefaultIdlePollCount;
    QIVIdlePollInterval = kDefaultIdlePollInterval;
    QIVIdlePollIntervalSpecial = kDefaultIdlePollIntervalSpecial;
    QIVLiveSetInterval = kDefaultLiveSetInterval;
    QIVFrameGap = kDefaultFrameGap;
}

}  // namespace kav::vp
