// The table of the console's settings pages. A page joins with one line: its item, its caption and the
// function that builds it (a page of its own folder gets a small factory here that hands it what it
// needs of the window).
#include "config/videoproc/ui/console/qiv_console_pages.h"

#include <array>

#include <QScrollArea>
#include <QVBoxLayout>

#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/croppage/crop_page.h"
#include "config/videoproc/ui/dispatch/qiv_page_environment.h"
#include "config/videoproc/ui/edidpage/edid_page.h"
#include "config/videoproc/ui/effects/effects_page.h"
#include "config/videoproc/ui/imagelayout/image_layout_page.h"
#include "config/videoproc/ui/ledscreen/led_screen_page.h"
#include "config/videoproc/ui/otherpage/other_settings_page.h"
#include "config/videoproc/ui/resolutionpage/resolution_page.h"
#include "config/videoproc/ui/usermodepage/mode_page.h"
#include "config/videoproc/ui/vgapanel/vga_panel.h"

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
    return QIVPageEnvironmentOf(console, [&console, enabled] { return console.view().features.*enabled; });
}

// "Other setting": device settings, test patterns, VGA and ADC checks and the boot logo.
QWidget* MakeOtherPage(TFQIV_Main& c) {
    TQIVConsole& console = c.presenter();
    return new TQIVOtherPage(QIVPageEnvironmentOf(console), [&console] {
        const TQIVFeatures& f = console.view().features;
        return TQIVOtherEnabled{f.otherControls, f.outputStatus, f.logo};
    });
}

// The splicing of the later generations' models: the canvas follows the page's layout, its "Cancel"
// closes the settings pages.
QWidget* MakeSplicingPage(TFQIV_Main& c) {
    TQIVConsole& console = c.presenter();
    return new TQIVLedScreenPage({console.dispatcher(), console.qiv(), c.shared(),
                                  console.environment().classList,
                                  [&console] { return console.pages().ApplyAll(); },
                                  [&console] { return console.view().features.ledSplicing; },
                                  [&c, &console](cfg::TQIV_para& rec) {
                                      console.ShowOnCanvas(rec);
                                      c.Refresh();
                                  },
                                  [&c, &console] {
                                      console.HideSettingsPages();
                                      c.Refresh();
                                  }});
}

// "LED screen parameter": the splicing of the later generations' models, the splicing summary and,
// for the first generation's models, the LED screen size and the output resolution.
QWidget* MakeLEDScreenPage(TFQIV_Main& c) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeSplicingPage(c), 3);
    // The summary scrolls, so that the splicing above keeps most of the room.
    auto* summary = new QScrollArea;
    summary->setFrameShape(QFrame::NoFrame);
    summary->setWidgetResizable(true);
    summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    summary->setWidget(c.BuildLEDScreenPage());
    layout->addWidget(summary, 1);
    auto* resolution = new TQIVResolutionPage(PageEnvironmentOf(c, &TQIVFeatures::resolutionPage),
                                              {TQIVResolutionPort::LedScreen, TQIVResolutionPort::Output});
    resolution->setObjectName(QStringLiteral("rztbsht_LED_M"));
    layout->addWidget(resolution, 2);
    return page;
}

// "Crop setting": the crop of an image's input.
QWidget* MakeCropPage(TFQIV_Main& c) {
    return new TQIVCropPage(PageEnvironmentOf(c, &TQIVFeatures::crop));
}

// "Input source setting": the resolution and rate each input announces, the VGA and calibration
// panels; the first generation's models set their DVI and HDMI input resolutions here.
QWidget* MakeEdidPage(TFQIV_Main& c) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TQIVEdidPage(PageEnvironmentOf(c, &TQIVFeatures::edid)), 1);
    TQIVConsole& console = c.presenter();
    layout->addWidget(new TQIVVgaPanel(QIVPageEnvironmentOf(console), win::SystemClock(), [&console] {
        const TQIVFeatures& f = console.view().features;
        return TQIVVgaEnabled{f.vga, f.adcCheck, f.cvbsAdcCheck};
    }));
    auto* inputs = new TQIVResolutionPage(PageEnvironmentOf(c, &TQIVFeatures::resolutionPage),
                                          {TQIVResolutionPort::DviInput, TQIVResolutionPort::HdmiInput});
    inputs->setObjectName(QStringLiteral("rztbsht_EDID_M"));
    layout->addWidget(inputs, 1);
    return page;
}

// "Image layout": size and position of each image, "New image" and "Send all".
QWidget* MakeImageLayoutPage(TFQIV_Main& c) {
    return new TQIVImageLayoutPage(c.presenter().imageLayout(), [&c] { c.Refresh(); });
}

// "Mode setting": the current mode, the fixed modes and the user modes of the current device.
QWidget* MakeModePage(TFQIV_Main& c) {
    TQIVConsole& console = c.presenter();
    return new TQIVModePage(
        {console.dispatcher(), console.qiv(), c.shared(), [&console] { return console.pages().ApplyAll(); }},
        [&console] { return console.view().features.mode; });
}

QWidget* MakeUpgradePage(TFQIV_Main& c) {
    return c.BuildUpgradePage();
}

// clang-format off
constexpr std::array<TQIVPageEntry, kQIVSettingsPageCount> kPages = {{
    {TQIVSettingsPage::LEDScreen, "LED screen parameter", true, MakeLEDScreenPage, nullptr},
    {TQIVSettingsPage::Winlayout, "Image layout", true, MakeImageLayoutPage, "rzbtbtn_Winlayout_Close"},
    {TQIVSettingsPage::Cut, "Crop setting", true, MakeCropPage, "rzbtbtn_Cut_Close"},
    {TQIVSettingsPage::Effect, "Effect setting", true, MakeEffectsPage, "rzbtbtn_Effect_Close"},
    {TQIVSettingsPage::Mode, "Mode setting", true, MakeModePage, "rzbtbtn_Mode_Close"},
    {TQIVSettingsPage::EDID, "Input source setting", true, MakeEdidPage, "rzbtbtn_EDID_Close"},
    {TQIVSettingsPage::VGA, "VGA setting", false, nullptr, nullptr},
    {TQIVSettingsPage::Other, "Other setting", true, MakeOtherPage, "rzbtbtn_Other_Close"},
    {TQIVSettingsPage::Schedule, "Schedule", false, nullptr, nullptr},
    {TQIVSettingsPage::Upgrade, "Firmware upgrade", true, MakeUpgradePage, "rzbtbtn_Upgrade_Close"},
}};
// clang-format on

constexpr bool InItemOrder() {
    for (std::size_t n = 0; n < kPages.size(); ++n)
        if (static_cast<std::size_t>(kPages[n].page) != n) return false;
    return true;
}
static_assert(InItemOrder(), "row n of the pages table is item n");

}  // namespace

TQIVPageEnvironment QIVPageEnvironmentOf(TQIVConsole& console, std::function<bool()> enabled) {
    return {console.dispatcher(),           console.qiv(),
            console.environment().shared,   [&console] { return console.pages().ApplyAll(); },
            console.environment().prompter, std::move(enabled)};
}

std::span<const TQIVPageEntry> QIVConsolePages() {
    return kPages;
}

bool HasQIVConsolePage(TQIVSettingsPage page) {
    const auto n = static_cast<std::size_t>(page);
    return n < kPages.size() && kPages[n].make != nullptr;
}

}  // namespace kav::vp
