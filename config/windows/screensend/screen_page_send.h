#pragma once
// The send of one block to a screen's receiving cards from a page (the display parameters, the scan
// setup): queued to the worker, to the cards' memory or saved to their flash, and the status texts of
// the reports of that request.
#include <optional>
#include <string>

#include "config/link/screensend/screen_requests.h"
#include "config/model/common/send_type.h"
#include "platform/win/messages.h"

namespace kav::api {
struct LibraryState;
}

namespace kav::cfgwin {

// What tells one page's sends apart.
struct TScreenSendKinds {
    cfg::TSendType toMemory;  // the link's send type of a send to the cards' memory
    cfg::TSendType toFlash;   // and of a save to their flash
    const char* sendText;     // the worker's texts for them, translated when queued
    const char* saveText;
};

class TScreenPageSend {
  public:
    TScreenPageSend(api::LibraryState& state, TScreenSendKinds kinds) : state_(state), kinds_(kinds) {}

    // Queues `request` (whatever the page adds, such as the scan) for `screen` with reports to `wnd`,
    // with `save` saved to flash. False, nothing queued, when the link is busy.
    bool Queue(win::WindowHandle wnd, int screen, bool save, link::TScreenSendRequest request);
    // The status text of a report of this page's request; nullopt for another's.
    std::optional<std::string> TakeStatus(win::LParam id);

  private:
    // UI thread only.
    api::LibraryState& state_;
    TScreenSendKinds kinds_;
    bool requestQueued_ = false;
};

}  // namespace kav::cfgwin
