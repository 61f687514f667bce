// The table of the console's settings pages. A page joins with one line: its item and the function
// that builds it (a page of its own folder gets a small factory here that hands it what it needs of
// the window).
#include "config/videoproc/ui/console/qiv_console_pages.h"

#include <algorithm>
#include <array>

#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/effects/effects_page.h"

namespace kav::vp {
namespace {

// "Effect setting": picture values and audio of the current device.
QWidget* MakeEffectsPage(TFQIV_Main& c) {
    TQIVConsole& console = c.presenter();
    return new TQIVEffectsPage({console.dispatcher(), console.qiv(), c.shared(),
                                [&console] { return console.pages().ApplyAll(); }, win::SystemClock()},
                               [&console] {
                                   const TQIVFeatures& f = console.view().features;
                                   return TQIVEffectsEnabled{f.effect, f.audio};
                               });
}

constexpr std::array kPages = {
    TQIVPageEntry{TQIVSettingsPage::LEDScreen, [](TFQIV_Main& c) { return c.BuildLEDScreenPage(); }},
    TQIVPageEntry{TQIVSettingsPage::Effect, MakeEffectsPage},
    TQIVPageEntry{TQIVSettingsPage::Upgrade, [](TFQIV_Main& c) { return c.BuildUpgradePage(); }},
};

}  // namespace

std::span<const TQIVPageEntry> QIVConsolePages() {
    return kPages;
}

bool HasQIVConsolePage(TQIVSettingsPage page) {
    return std::any_of(kPages.begin(), kPages.end(),
                       [page](const TQIVPageEntry& e) { return e.page == page; });
}

}  // namespace kav::vp
