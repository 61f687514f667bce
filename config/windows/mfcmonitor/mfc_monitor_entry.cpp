// The multi-function-card monitor's entry points, registered with the library's exports while the
// library loads.
#include <utility>

#include "config/api/window_entries.h"
#include "config/windows/mfcmonitor/mfc_monitor_form.h"

namespace kav::cfgwin {
namespace {

// The library's monitor while the host shows it (UI thread). Made at the first open, after the
// library object, so it goes first at the unload.
TMfcMonitorSlot& MonitorSlot() {
    static TMfcMonitorSlot slot;
    return slot;
}

[[maybe_unused]] const bool registered = api::RegisterWindow([](api::WindowEntries& e) {
    e.openMfcMonitor = [](std::uintptr_t parentWindow, std::uintptr_t parentForm, std::int32_t languageId,
                          api::LibraryStateAccess access) {
        MonitorSlot().Open(parentWindow, parentForm, languageId, std::move(access));
    };
    e.closeMfcMonitor = [] { MonitorSlot().Close(); };
});

}  // namespace
}  // namespace kav::cfgwin
