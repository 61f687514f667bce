#pragma once
// The console's user modes and fixed modes: the eight user-mode buttons with their menu (save, read,
// clear, load), the fixed-mode buttons of the splicing arrangements and the list of the parameters
// read from a user mode. No widgets: the dialog shows `view()` after each call; tests drive it
// headless. Reports of its requests come to its own window and go on to the console afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/protocol/profile/qiv_range.h"
#include "config/videoproc/protocol/state/qiv_state.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {

struct TQIVUserModeEnvironment {
    link::TLinkGuard& guard;
    link::TCommunication& link;
    link::TCommunicateThread* worker = nullptr;
    cfg::Tqiv& qiv;                 // device records and working copies
    const TQIVSharedState& shared;  // CurrentQIVDeviceIndex
    tag_QIVRange profile;           // the connected model's
    bool applyAll = false;          // the console's m_ApplyAll
};

struct TQIVUserModeView {
    std::vector<std::string> modeList;  // lst_Mode_User
    std::string statusText;
    int fixedPressed = -1;  // 0-3: the fixed-mode button shown pressed
};

enum class TQIVUserModeAction : std::uint8_t { Save, Read, Clear, Setup };

class TQIVUserModePresenter {
  public:
    TQIVUserModePresenter(TQIVUserModeEnvironment env, win::WindowHandle window);
    void SetWindow(win::WindowHandle window) { dispatcher_.SetWindow(window); }

    // The drop-down of "User mode 1" .. "User mode 8" (0-7) opens: the menu acts on that mode.
    void ChooseUserMode(int index);
    int userModeNumber() const { return userModeNum_; }
    // A menu item on the chosen mode; false when the link is busy or nothing was queued.
    bool RunUserMode(TQIVUserModeAction action);
    // "Fixed mode k" (1-4) of a splicing arrangement, with the button's caption.
    bool ChooseFixedMode(int k, const std::string& caption);

    // A report of the dialog's requests: the status text, and the lines of a user mode read.
    void HandleReport(const link::TStatusReport& report);

    const TQIVUserModeView& view() const { return view_; }

  private:
    // The working copy and the read-back record of the current device; nullptr when there is none.
    cfg::TQIV_para* WorkingCopy();
    cfg::TQIV_para* DeviceRecord();

    // All on the user-interface thread.
    TQIVUserModeEnvironment env_;
    TQIVDispatcher dispatcher_;
    TQIVUserModeView view_;
    int userModeNum_ = 0;  // m_Usermodenum
};

}  // namespace kav::vp
