#pragma once
// The console's settings pages: one row per item of the function group bar, with the page the item
// shows. A page joins the console with one line of the table in qiv_console_pages.cpp.
#include <functional>
#include <span>

#include "config/videoproc/ui/dispatch/qiv_page_environment.h"

#include "config/videoproc/ui/console/qiv_features.h"

class QWidget;

namespace kav::vp {

class TFQIV_Main;
class TQIVConsole;

// What a page or panel of its own folder is given of the console: its dispatcher, device lists,
// shared state, "apply to all" and boxes, and the console's enabling of the page (empty: on).
TQIVPageEnvironment QIVPageEnvironmentOf(TQIVConsole& console, std::function<bool()> enabled = {});

// Builds a page for the console window (which owns it once it is added); the page reaches the
// presenter, the dispatcher and the device lists through the window and calls its Refresh after
// each action.
using TQIVPageFactory = QWidget* (*)(TFQIV_Main& console);

struct TQIVPageEntry {
    TQIVSettingsPage page;
    const char* caption;  // English; translated when shown
    // Whether the bar shows the item at all.
    bool visible;
    // Null: the console has no such page (the bar leaves its item out).
    TQIVPageFactory make;
    // The name of the "Cancel" button the window puts below the page, which hides the settings pages
    // and shows the canvas again; null when the page has a "Cancel" of its own.
    const char* cancel;
};

// Every item of the bar, in item order: entry n is item n.
std::span<const TQIVPageEntry> QIVConsolePages();
// Whether the console has a page for that item (the bar shows only those).
bool HasQIVConsolePage(TQIVSettingsPage page);

}  // namespace kav::vp
