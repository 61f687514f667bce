/*
 * Turns a relay button into a change of the card records of screen 0 and a request to the worker.
 * A click first collects the link objects and a copy of the settings under library access, then
 * asks the guard for the link, and only then changes the records and queues the command.
 */
#include "config/windows/mfcmonitor/mfc_relay_presenter.h"

#include "config/link/mfc/mfc_requests.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {

TRelayChange RelayChangeOf(int output, bool open) {
    // Output 3 gives 1 << 2 = 0x04: opening yields {0x04, 0x04}, closing {0x04, 0x00}. The output
    // must lie in 0..8.
    const auto bits = output == 0 ? uint8_t{0xFF} : static_cast<uint8_t>(1u << (output - 1));
    return {bits, open ? bits : uint8_t{0}};
}

TMfcRelayPresenter::TMfcRelayPresenter(TLibraryAccess access) : access_(std::move(access)) {}

bool TMfcRelayPresenter::Click(int output, bool open, win::WindowHandle wnd) {
    link::TLinkGuard* guard = nullptr;
    link::TCommunication* link = nullptr;
    link::TCommunicateThread* worker = nullptr;
    link::TMfcRequest request;
    access_([&](api::LibraryState& s) {
        if (!s.guard || !s.link || !s.worker || !s.tx) return;
        guard = s.guard.get();
        link = s.link.get();
        worker = s.worker.get();
        request.Settings = s.mfcConfig;
        request.Tx = s.tx.get();
    });
    // A null guard covers both a missing library and any missing part of it. A busy link ends the
    // click before any record is changed.
    if (guard == nullptr || guard->IsLinkBusy(*link, wnd) == link::AcquireResult::Busy) return false;
    bool hasRecord = false;
    const TRelayChange change = RelayChangeOf(output, open);
    access_([&](api::LibraryState& s) {
        if (s.tx->ScreenCount() == 0 || s.tx->GetScreen(0).MfcCount() == 0) return;
        hasRecord = true;
        // The operation writes each card from its own record: every record of the screen carries
        // the change, so that every card found takes it.
        cfg::TScreen& screen = s.tx->GetScreen(0);
        for (int i = 0; i < screen.MfcCount(); ++i) {
            screen.GetMfc(i).IO_Enabled = change.IO_Enabled;
            screen.GetMfc(i).IO_Status = change.IO_Status;
        }
    });
    if (!hasRecord) return false;
    // The kind of sending is set on the link before the worker gets the command.
    link->SendType = cfg::SendType_Mfc_IOStatus;
    const char* label = output == 0 ? "Set multi function card all the relay switch status"
                                    : "Set multi function card relay switch status";
    worker->SendCommand(*link, win::_(label), wnd, request);
    return true;
}

std::optional<TMfcRelayPresenter::TStatusLine> TMfcRelayPresenter::OnReport(win::LParam id) {
    return TakeMfcReport(access_, id, cfg::seNoMuli);
}

}  // namespace kav::cfgwin
