/*
 * Restores the link timings and guards the device profile, which is exchanged only as whole copies
 * under one mutex, so a reader never sees a half-written profile.
 */
#include "config/link/videoproc/protocol/state/qiv_state.h"

#include <utility>

#include "config/link/videoproc/protocol/profile/qiv_unconnected.h"

namespace kav::vp {

// Each store is atomic by itself, but the group is not: a task reading meanwhile can see old and
// new settings mixed. Unit lengths and the repeat-timer interval are left alone.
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

tag_QIVRange TQIVSharedState::Profile() const {
    std::lock_guard lock(profileMutex_);
    return profile_;
}

void TQIVSharedState::SetProfile(tag_QIVRange profile) {
    // A caller that edits a copy from Profile() and stores it here replaces the whole profile,
    // including changes stored in between.
    std::lock_guard lock(profileMutex_);
    profile_ = std::move(profile);
}

void TQIVSharedState::ResetQIVState() {
    SetProfile(UnconnectedQIVProfile());
}

}  // namespace kav::vp
