#pragma once
// What the scan page of a screen shows and sends, apart from its widgets: the screen's scan settings,
// the scans of its class in the scan library, the choice of one, and the send of the scan setup to
// the screen's receiving cards (to their memory, or saved to flash).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/windows/screensend/screen_page_send.h"
#include "platform/win/messages.h"

namespace kav::api {
struct LibraryState;
}

namespace kav::cfgwin {

struct TScanPageView {
    std::vector<std::pair<std::string, std::string>> settings;  // caption, value (translated)
    std::vector<std::string> scans;  // the scans of the screen's class, in library order
    int selected = -1;               // the screen's scan among them
};

class TScanPagePresenter {
  public:
    explicit TScanPagePresenter(api::LibraryState& state)
        : state_(state),
          send_(state, {cfg::SendType_Rxc_Scan, cfg::SendType_Scan_RamToFlash, "Send scan parameters",
                        "Save scan parameters"}) {}

    // Fills the view for a screen (0-based); an index without a screen gives an empty view.
    TScanPageView Fill(int screenIndex);
    int Screen() const { return screen_; }
    // The scan at `position` of the list becomes the screen's scan; false when there is none.
    bool SelectScan(int position);
    // Queues the scan setup of the screen with reports to `wnd`: written to the cards' memory, or
    // with `save` saved to their flash. False when nothing was queued (busy link, no screen or scan).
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
