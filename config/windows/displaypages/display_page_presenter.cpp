#include "config/windows/displaypages/display_page_presenter.h"

#include <string>

#include "config/api/library_state.h"
#include "config/link/screensend/screen_requests.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/shared_tables.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

std::string Levels(std::uint8_t bits) {
    return bits < 31 ? std::to_string(1u << bits) : "-";
}

std::string OnOff(bool on) {
    return on ? win::_("On") : win::_("Off");
}

std::string NoSignalText(std::uint8_t value) {
    return value == 1 ? win::_("Black screen") : win::_("Last frame");
}

std::string ModeCaption(std::size_t index) {
    return index < cfg::DisplayModeCaptions.size()
               ? win::_(std::string(cfg::DisplayModeCaptions[index]).c_str())
               : Number(static_cast<std::int64_t>(index));
}

}  // namespace

TDisplayPageVariant DisplayPageVariant(const cfg::TTx& tx, int screenIndex) {
    if (tx.Rxc_HighRefresh == 0) return TDisplayPageVariant::Normal;
    if (tx.Rxc_HighRefresh != 1) return TDisplayPageVariant::None;
    if (screenIndex < 0 || screenIndex >= tx.ScreenCount()) return TDisplayPageVariant::HighRefresh;
    const cfg::TScreen& screen = tx.GetScreen(screenIndex);
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const cfg::TChipMatch match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    switch (cfg::ReadXmlIntAttr(match.chip, "Silan", 0)) {
        case 0:
            return TDisplayPageVariant::HighRefresh;
        case 1:
            return TDisplayPageVariant::Silan;
        default:
            return TDisplayPageVariant::None;
    }
}

TParameterRows TDisplayPagePresenter::Fill(TDisplayPageVariant variant, int screenIndex) {
    cfg::TTx& tx = *state_.tx;
    screen_ = screenIndex >= 0 && screenIndex < tx.ScreenCount() ? screenIndex : -1;
    if (screen_ < 0) return {};
    const cfg::TRxc_DPARA& d = tx.GetScreen(screen_).DPara();
    const std::string gamma = Number(d.GAMMA_R) + " / " + Number(d.GAMMA_G) + " / " + Number(d.GAMMA_B);
    const std::string white =
        Number(d.WhiteBlance_R) + "% / " + Number(d.WhiteBlance_G) + "% / " + Number(d.WhiteBlance_B) + "%";
    switch (variant) {
        case TDisplayPageVariant::Normal:
            return {
                {win::_("Display mode"), ModeCaption(static_cast<std::size_t>(d.Display_Mode))},
                {win::_("Gray scale"), Levels(d.Gray_Scale)},
                {win::_("Shift clock"), Number(d.Freq)},
                {win::_("Minimum OE width"), Number(d.OE_Min)},
                {win::_("Gamma (R/G/B)"), gamma},
                {win::_("White balance (R/G/B)"), white},
                {win::_("Blanking"), Number(d.Blanking)},
                {win::_("No signal"), NoSignalText(d.NoSignal)},
            };
        case TDisplayPageVariant::HighRefresh:
        case TDisplayPageVariant::Silan: {
            TParameterRows rows = {
                {win::_("Gray scale"), Levels(d.Gray_Scale_HR)},
                {win::_("Shift clock"), Number(d.Freq_HR)},
                {win::_("Minimum OE width"), Number(d.OE_Min_HR)},
                {win::_("Refresh rate factor"), Number(d.User_Freq_Factor_HR)},
                {win::_("Scan rate"), Number(d.Scan_Rate_HR)},
                {win::_("Gamma (R/G/B)"), gamma},
                {win::_("White balance (R/G/B)"), white},
                {win::_("Row scan table"), OnOff(d.RSTable_Enabled_HR)},
                {win::_("No signal"), NoSignalText(d.NoSignal_HR)},
            };
            if (variant == TDisplayPageVariant::Silan) {
                rows.emplace_back(win::_("Afterglow removal"), OnOff(d.EnableAfterglow));
                rows.emplace_back(win::_("Afterglow range"),
                                  Number(d.AfterglowStart) + " - " + Number(d.AfterglowEnd));
            }
            return rows;
        }
        case TDisplayPageVariant::None:
            break;
    }
    return {};
}

bool TDisplayPagePresenter::Send(win::WindowHandle wnd, bool save) {
    if (screen_ < 0 || screen_ >= state_.tx->ScreenCount()) return false;
    return send_.Queue(wnd, screen_, save, link::TScreenSendRequest{});
}

}  // namespace kav::cfgwin
