#pragma once
// The library's windows as the exports open them. The exports include no window: each window's
// library registers its entry point here while the shared library loads (a registrar in the window's
// entry file, linked into the library as an object), and an export calls what was registered.
#include <cstdint>
#include <functional>

namespace kav::api {

struct LibraryState;

// Runs `f` with the library's state under the library's lock; false (and `f` not run) when the
// library is not started.
using LibraryStateAccess = std::function<bool(const std::function<void(LibraryState&)>&)>;

// An entry left empty: that window is not linked into the library, and its export does nothing.
struct WindowEntries {
    // Led_Config: the parameter-setting window, modal, over the state.
    std::function<void(LibraryState& state, std::int32_t languageId)> showConfigWindow;
    // QIV_Control and the send-device page: the video-processor console, modal, over the state.
    std::function<void(LibraryState& state, std::int32_t languageId, bool txToQiv)> showQIVConsole;
    // Led_MFCMonitor: the multi-function-card monitor inside the host's window.
    std::function<void(std::uintptr_t parentWindow, std::uintptr_t parentForm, std::int32_t languageId,
                       LibraryStateAccess access)>
        openMfcMonitor;
    // CloseMFCMonitor, CloseAllForm: frees the monitor when there is one.
    std::function<void()> closeMfcMonitor;
};

// The entries registered so far. Written only while the library loads (static initialisation, one
// thread), read afterwards by the exports on the user-interface thread.
const WindowEntries& RegisteredWindows();

// Lets a window's registrar fill its entry; true, so that the registrar can initialise a constant.
bool RegisterWindow(const std::function<void(WindowEntries&)>& fill);

}  // namespace kav::api
