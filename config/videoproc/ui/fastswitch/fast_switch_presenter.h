#pragma once
// What the fast-switch dialog does, apart from its widgets: it shows the current device's fast-switch
// state from the read-back record, and turns its four controls (open or close the mode, choose the
// fast-switch source, TAKE, "Check parameters") into requests through the console's dispatcher, whose
// window receives the reports. The console passes the reports on; the end of a request shows the
// device's new state. The form shows view() after every call; tests drive it headless.
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

namespace kav::vp {

// What the dialog needs of the console.
struct TFastSwitchEnvironment {
    TQIVDispatcher& dispatcher;   // the busy guard and the queueing; reports go to the console
    link::TCommunication& link;   // its request kind tells which reports the dialog takes
    cfg::Tqiv& qiv;               // read-back records and working copies
    TQIVSharedState& shared;      // the current device index
    const tag_QIVRange& profile;  // the connected model's profile
};

struct TFastSwitchView {
    std::string status;                // edt_Switch_Fast_Status: "Open" or "Close"
    std::string openCaption;           // rzbtbtn_Switch_Fast_Open: "OFF" while open, "ON" while closed
    std::vector<std::string> sources;  // cbb_Switch_Fast_Source
    int sourceIndex = -1;              // -1: none selected
    std::string current;               // edt_Switch_Fast_Current
    std::string currentInput;          // edt_Switch_Fast_CurInput
    std::string premonitor;            // edt_Switch_Fast_Premonitor
    std::string premonitorInput;       // edt_Switch_Fast_PreInput
    bool openEnabled = false;          // the ON/OFF button, the status edit and "Check parameters"
    bool switchEnabled = false;        // the source list, "TAKE" and the four display edits
};

// The registers of the fast-switch controls by protocol generation (none on protocol 0).
enum class TFastSwitchControl : std::uint8_t { OpenClose, Source, Take };
std::optional<std::uint8_t> FastSwitchRegister(TFastSwitchControl control, std::uint16_t protocol);

// "width*height@rateHz", or "No signal" unless all three are nonzero.
std::string FastSwitchTimingText(std::uint16_t w, std::uint16_t h, std::uint16_t freq);
// The name of a source number in the table of a protocol; "Unknown" for another protocol or a
// number beyond the table.
std::string FastSwitchSourceName(std::uint16_t protocol, std::uint16_t source);

class TFastSwitchPresenter {
  public:
    explicit TFastSwitchPresenter(TFastSwitchEnvironment env);

    // Set by the opener before showing.
    bool m_Enabled = false;
    bool m_ApplyAll = false;

    const TFastSwitchView& view() const { return view_; }

    // The show handler after the form is translated and painted: enabling, source list, state.
    void FormShow();
    void Init_Enablechange(bool bEnable);
    void ShowFastSwitchState(const cfg::TQIV_para& record);

    // The controls; false when nothing was queued (link busy, protocol without the register, no
    // worker, no current device).
    bool rzbtbtn_Switch_Fast_OpenClick();
    bool cbb_Switch_Fast_SourceChange(int index);
    bool rzbtbtn_Switch_Fast_TASKClick();
    bool rzbtbtn_Check_ParasClick();

    // One report of message 1124 as the console passes it on.
    void WMSendStatus(const link::TStatusReport& report);

  private:
    bool HasDevice() const;
    cfg::TQIV_para& ReadBack() const;
    cfg::TQIV_para& WorkingCopy() const;
    bool QueueWrite(TFastSwitchControl control, std::uint16_t value, const std::string& text);
    void RequestStarted();

    // All on the user-interface thread.
    TFastSwitchEnvironment env_;
    TFastSwitchView view_;
};

}  // namespace kav::vp
