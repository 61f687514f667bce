// The table of the console's settings pages. A page joins with one line: its item and the function
// that builds it (a page of its own folder gets a small factory here that hands it what it needs of
// the window).
#include "config/videoproc/ui/console/qiv_console_pages.h"

#include <algorithm>
#include <array>

#include <QVBoxLayout>

#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/croppage/crop_page.h"
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"
#include "config/videoproc/ui/edidpage/edid_page.h"
#include "config/videoproc/ui/effects/effects_page.h"
#include "config/videoproc/ui/resolutionpage/resolution_page.h"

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

// What a page of its own folder works on, enabled by one of the console's feature switches.
TQIVPageEnvironment PageEnvironmentOf(TFQIV_Main& c, bool TQIVFeatures::*enabled) {
    TQIVConsole& console = c.presenter();
    return {console.dispatcher(), console.qiv(), c.shared(), [&console] { return console.pages().ApplyAll(); },
            [&console, enabled] { return console.view().features.*enabled; }};
}

// "LED screen parameter": the splicing summary and, for the first generation's models, the LED
// screen size and the output and input resolutions.
QWidget* MakeLEDScreenPage(TFQIV_Main& c) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(c.BuildLEDScreenPage(), 1);
    layout->addWidget(new TQIVResolutionPage(PageEnvironmentOf(c, &TQIVFeatures::resolutionPage)), 2);
    return page;
}

// "Crop setting": the crop of an image's input.
QWidget* MakeCropPage(TFQIV_Main& c) {
    return new TQIVCropPage(PageEnvironmentOf(c, &TQIVFeatures::crop));
}

// "Input source setting": the resolution and rate each input announces.
QWidget* MakeEdidPage(TFQIV_Main& c) {
    return new TQIVEdidPage(PageEnvironmentOf(c, &TQIVFeatures::edid));
}

constexpr std::array kPages = {
    TQIVPageEntry{TQIVSettingsPage::LEDScreen, MakeLEDScreenPage},
    TQIVPageEntry{TQIVSettingsPage::Cut, MakeCropPage},
    TQIVPageEntry{TQIVSettingsPage::Effect, MakeEffectsPage},
    TQIVPageEntry{TQIVSettingsPage::EDID, MakeEdidPage},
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
