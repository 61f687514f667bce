/*
 * Queue hands one request to the worker and leaves two marks behind: the link's send type and
 * requestQueued_. TakeStatus checks both before it takes a report, which is how a page tells its
 * own reports from those of another sender on the same link.
 */
#include "config/windows/screensend/screen_page_send.h"

#include <utility>

#include "config/api/library_state.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

bool TScreenPageSend::Queue(win::WindowHandle wnd, int screen, bool save, link::TScreenSendRequest request) {
    if (state_.guard->IsLinkBusy(*state_.link, wnd) == link::AcquireResult::Busy) return false;
    request.Tx = state_.tx.get();
    request.ScreenOrd = screen;
    request.Save = save;
    request.Written = &state_.blockWritten;
    request.ConfigFolder = state_.paths.ConfigFolder;
    // TakeStatus compares this value with the page's two kinds, so it is set before the worker
    // gets the command.
    state_.link->SendType = save ? kinds_.toFlash : kinds_.toMemory;
    state_.worker->SendCommand(*state_.link, win::_(save ? kinds_.saveText : kinds_.sendText), wnd,
                               std::move(request));
    requestQueued_ = true;
    return true;
}

std::optional<std::string> TScreenPageSend::TakeStatus(win::LParam id) {
    if (!requestQueued_) return std::nullopt;
    const cfg::TSendType type = state_.link->SendType;
    if (type != kinds_.toMemory && type != kinds_.toFlash) return std::nullopt;
    const auto report = state_.guard->TakeReport(id);
    if (!report) return std::nullopt;
    // Reports whose Result tests false keep the flag, so later ones still come through; the first
    // with a Result ends the request.
    if (report->Result) requestQueued_ = false;
    return report->Status.szMessagestr;
}

}  // namespace kav::cfgwin
