#pragma once
// What the display-parameter pages of a screen show and send, apart from their widgets: which of the
// three pages a screen takes, the parameters each shows, and the send of the display parameters to the
// screen's receiving cards (to their memory, or saved to flash).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/model/screen/tx.h"
#include "config/windows/screensend/screen_page_send.h"
#include "platform/win/messages.h"

namespace kav::api {
struct LibraryState;
}

namespace kav::cfgwin {

// The display-parameter page of a screen.
enum class TDisplayPageVariant {
    Normal,       // Tfrm_Display_Parameter: the normal display mode
    HighRefresh,  // Tfrm_Display_Parameter_HR: high refresh
    Silan,        // Tfrm_Display_Parameter_Silan: high refresh with a Silan driver chip
    None,         // a setting this build does not know: no page
};

// Normal when the device runs the normal display mode; in high refresh the chip catalog's "Silan"
// attribute of the screen's chip (0 when absent) chooses: 0 high refresh, 1 Silan.
TDisplayPageVariant DisplayPageVariant(const cfg::TTx& tx, int screenIndex);

using TParameterRows = std::vector<std::pair<std::string, std::string>>;  // caption, value (translated)

class TDisplayPagePresenter {
  public:
    explicit TDisplayPagePresenter(api::LibraryState& state)
        : state_(state),
          send_(state, {cfg::SendType_Rxc_DPARAS, cfg::SendType_DPARA_RamToFlash, "Send display parameters",
                        "Save display parameters"}) {}

    // The parameters a variant shows for a screen; empty for an index without a screen.
    TParameterRows Fill(TDisplayPageVariant variant, int screenIndex);
    int Screen() const { return screen_; }
    // Queues the display parameters of the screen with reports to `wnd`, with `save` saved to flash.
    // False when nothing was queued (busy link, no screen).
    bool Send(win::WindowHandle wnd, bool save);
    // The status text of a report of this page's request; nullopt for another's.
    std::optional<std::string> TakeStatus(win::LParam id) { return send_.TakeStatus(id); }

  private:
    // UI thread only.
    api::LibraryState& state_;
    TScreenPageSend send_;
    int screen_ = -1;
};

}  // namespace kav::cfgwin
