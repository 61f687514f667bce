#pragma once
// The main window's continuations of message 2034 (kMsgBusyVisible): the busy indicator became
// visible; wParam = opcode, lParam = opcode2. The main window runs the deferred operation that the
// opcode names.
#include <cstdint>
#include <functional>

#include "platform/win/messages.h"
#include "player/foundation/messages/main_window_messages.h"

namespace kav::mainwindow {

// The opcode of a show whose operation runs at once, not after the indicator becomes visible.
inline constexpr int32_t kBusyNoContinuation = -1;

// The main window's continuations, by opcode; an unset one does nothing.
struct BusyContinuations {
    std::function<void()> PasteCopiedProgram;   // 1
    std::function<void()> SoftwarePowerOn;      // 2
    std::function<void()> ShowProgramPreview;   // 3
    std::function<void()> PreparePagePacks;     // 4
    std::function<void(bool lock)> lockscreen;  // 5: lock when lParam is 1, else unlock
    std::function<void()> loadinitfile;         // 6
};

// Runs the continuation of `wParam`; any other value does nothing. Answers 0.
kav::win::LResult HandleBusyVisible(const BusyContinuations& continuations, kav::win::WParam wParam,
                                    kav::win::LParam lParam);

}  // namespace kav::mainwindow
