#pragma once
// What a settings page of the console needs to turn the user's choices into requests: the console's
// dispatcher, the device records and working copies, the shared state (profile of the connected
// model, current device index), the link page's "apply to all" and the boxes.
#include <functional>

#include "config/model/qiv/qiv.h"
#include "config/videoproc/protocol/state/qiv_state.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "platform/win/prompt.h"

namespace kav::vp {

struct TQIVPageEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;
    std::function<bool()> applyAll;     // may be empty (off)
    win::Prompter* prompter = nullptr;  // null: no box is shown

    bool ApplyAll() const { return applyAll && applyAll(); }
    // The working copy and the read-back record of the current device; nullptr without one.
    cfg::TQIV_para* WorkingCopy() const;
    cfg::TQIV_para* DeviceRecord() const;
    // A box with the console's caption "Prompt".
    void Box(const std::string& text, win::PromptIcon icon) const;
};

}  // namespace kav::vp
