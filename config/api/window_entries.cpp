/*
 * Holds the single table of window entry points that registrars fill and exports read.
 */
#include "config/api/window_entries.h"

namespace kav::api {
namespace {

WindowEntries& Entries() {
    // Built on first use, so a registrar running during static initialisation finds it
    // constructed.
    static WindowEntries entries;
    return entries;
}

}  // namespace

const WindowEntries& RegisteredWindows() {
    return Entries();
}

bool RegisterWindow(const std::function<void(WindowEntries&)>& fill) {
    fill(Entries());
    return true;
}

}  // namespace kav::api
