#pragma once
// What the "Relay control" window does apart from its widgets: each of its 18 buttons writes the
// chosen relay outputs into every multi-function card through the worker.
#include <cstdint>
#include <optional>
#include <string>

#include "config/windows/mfcmonitor/library_access.h"
#include "platform/win/messages.h"

namespace kav::cfgwin {

// Which outputs a button changes and how: bit n-1 for output n.
struct TRelayChange {
    uint8_t IO_Enabled = 0;
    uint8_t IO_Status = 0;
};

// Output n (1..8) opened or closed; 0 for all eight.
TRelayChange RelayChangeOf(int output, bool open);

class TMfcRelayPresenter {
  public:
    explicit TMfcRelayPresenter(TLibraryAccess access);

    // A button: false when nothing was queued (busy link, no multi-function-card record on screen 0,
    // no library).
    bool Click(int output, bool open, win::WindowHandle wnd);

    // A report of the worker: the status text and colour.
    using TStatusLine = TMfcStatusLine;
    std::optional<TStatusLine> OnReport(win::LParam id);

  private:
    TLibraryAccess access_;  // the UI thread's
};

}  // namespace kav::cfgwin
