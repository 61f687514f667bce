#pragma once
// What a settings page of the console works on: the console's dispatcher (so that the page's requests
// report to the console's window, which stores what the device reads back), the device records and
// their working copies, the shared state (the connected model's profile and the device shown), the
// link page's "apply to all" and the console's enabling of the page. Header only; a page library that
// includes it links kav_vp_dispatch and kav_vp_state.
#include <functional>

#include "config/model/qiv/qiv.h"
#include "config/videoproc/protocol/state/qiv_state.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {

struct TQIVPageEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;
    std::function<bool()> applyAll;  // may be empty (off)
    std::function<bool()> enabled;   // the console's feature enabling of the page; may be empty (on)
};

// The working copy of the device shown, or nullptr when there is none. User-interface thread.
inline cfg::TQIV_para* QIVShownWorkingCopy(const TQIVPageEnvironment& env) {
    const int index = env.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env.qiv.GetQIV_fileparaCount()) return nullptr;
    return &env.qiv.GetQIV_filepara(index);
}

// The record of the device shown as read from it, or nullptr when there is none.
inline const cfg::TQIV_para* QIVShownDeviceRecord(const TQIVPageEnvironment& env) {
    const int index = env.shared.CurrentQIVDeviceIndex.load();
    if (index < 0 || index >= env.qiv.GetQIV_paraCount()) return nullptr;
    return &env.qiv.GetQIV_para(index);
}

inline bool QIVPageEnabled(const TQIVPageEnvironment& env) {
    return !env.enabled || env.enabled();
}

inline bool QIVPageApplyAll(const TQIVPageEnvironment& env) {
    return env.applyAll && env.applyAll();
}

}  // namespace kav::vp
