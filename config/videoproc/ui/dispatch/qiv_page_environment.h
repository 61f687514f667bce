#pragma once
// What a settings page of the console works on: the console's dispatcher (so that the page's requests
// report to the console's window, which stores what the device reads back), the device records and
// their working copies, the shared state (the connected model's profile and the device shown), the
// link page's "apply to all", the console's enabling of the page and its boxes.
#include <functional>
#include <string>

#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "platform/win/prompt.h"

namespace kav::vp {

struct TQIVPageEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;
    std::function<bool()> applyAll;      // may be empty (off)
    win::Prompter* prompter = nullptr;   // null: no box is shown
    std::function<bool()> enabled = {};  // the console's feature enabling of the page; empty: on

    bool ApplyAll() const { return applyAll && applyAll(); }
    bool Enabled() const { return !enabled || enabled(); }
    // The working copy and the read-back record of the device shown; nullptr without one.
    // User-interface thread.
    cfg::TQIV_para* WorkingCopy() const;
    cfg::TQIV_para* DeviceRecord() const;
    // A box with the console's caption "Prompt".
    void Box(const std::string& text, win::PromptIcon icon) const;
};

inline cfg::TQIV_para* QIVShownWorkingCopy(const TQIVPageEnvironment& env) {
    return env.WorkingCopy();
}

inline const cfg::TQIV_para* QIVShownDeviceRecord(const TQIVPageEnvironment& env) {
    return env.DeviceRecord();
}

inline bool QIVPageEnabled(const TQIVPageEnvironment& env) {
    return env.Enabled();
}

inline bool QIVPageApplyAll(const TQIVPageEnvironment& env) {
    return env.ApplyAll();
}

}  // namespace kav::vp
