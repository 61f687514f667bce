#pragma once
// The state half of the console's "Mode setting" page: the device's current mode, the fixed modes of
// the splicing arrangements with the one the device is in pressed, the eight user-mode buttons with
// their menu (save, read, clear, load) and the list of the parameters read from a user mode. No
// widgets: the page shows `view()` after each call; tests drive it headless. Its requests go through
// the console's dispatcher, so their reports reach the console, which hands them on to the page.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/canvas/image_windows.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {

struct TQIVUserModeEnvironment {
    TQIVDispatcher& dispatcher;
    cfg::Tqiv& qiv;                  // device records and working copies
    const TQIVSharedState& shared;   // the connected model's profile, CurrentQIVDeviceIndex
    std::function<bool()> applyAll;  // the console's m_ApplyAll; may be empty (off)
};

enum class TQIVModeTab : std::uint8_t { Fixed, User };

struct TQIVUserModeView {
    std::vector<std::string> modeList;  // lst_Mode_User
    std::string currentMode;            // edt_Mode_Current
    bool currentVisible = false;        // rzpnl_Mode_Current: protocols 1-3
    bool tabsVisible = false;           // the tabs of rzpgcntrl_Mode: protocols 1-3 with fixed modes
    TQIVModeTab tab = TQIVModeTab::User;
    TFixedModeGroup fixedGroup = TFixedModeGroup::Field;  // the sub-tab of rzpgcntrl_Mode_Fixed
    int fixedPressed = -1;    // 0-3 "Fixed mode 1" .. "Fixed mode 4", kHiddenFixedModeButton; -1 none
    int userPressed = -1;     // 0-7 "User mode 1" .. "User mode 8"; -1 none
    bool fixedModes = false;  // the model has fixed modes (Enable_Fixmode)

    bool operator==(const TQIVUserModeView&) const = default;
};

enum class TQIVUserModeAction : std::uint8_t { Save, Read, Clear, Setup };

class TQIVUserModePresenter {
  public:
    explicit TQIVUserModePresenter(TQIVUserModeEnvironment env);

    // Shows the current device's working copy: the current mode's name and, when the device's mode
    // or splicing mode changed since the last call, the tab and sub-tab of that mode and its pressed
    // button. Sends nothing. True when the view changed.
    bool LoadFromDevice();

    // The drop-down of "User mode 1" .. "User mode 8" (0-7) opens: the menu acts on that mode.
    void ChooseUserMode(int index);
    int userModeNumber() const { return userModeNum_; }
    // A menu item on the chosen mode; false when the link is busy or nothing was queued.
    bool RunUserMode(TQIVUserModeAction action);
    // "Fixed mode k" (1-4) of a splicing arrangement, with the button's caption.
    bool ChooseFixedMode(int k, const std::string& caption);

    // A report of the console's requests: the lines of a user mode read.
    void HandleReport(const link::TStatusReport& report);

    const TQIVUserModeView& view() const { return view_; }

  private:
    // The working copy and the read-back record of the current device; nullptr when there is none.
    cfg::TQIV_para* WorkingCopy();
    cfg::TQIV_para* DeviceRecord();
    bool ApplyAll() const { return env_.applyAll && env_.applyAll(); }

    // All on the user-interface thread.
    TQIVUserModeEnvironment env_;
    TQIVUserModeView view_;
    int userModeNum_ = 0;  // m_Usermodenum
    // The mode word and splicing mode the tabs were chosen for.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> shownMode_;
};

}  // namespace kav::vp
