#include "config/windows/scanpage/scan_page_presenter.h"

#include <string>

#include "config/api/library_state.h"
#include "config/link/screensend/screen_requests.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/shared_data.h"
#include "config/model/scan/scan_library.h"
#include "config/model/scan/scan_options.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

std::string ScanText(std::uint32_t scan) {
    return scan <= 1 ? win::_("Static") : "1/" + std::to_string(scan);
}

std::string ChipName(const cfg::TScreen& screen) {
    auto& catalogs = cfg::LibraryCatalogs();
    std::lock_guard lock(catalogs.mutex);
    const cfg::TChipMatch match =
        cfg::FindChipType(catalogs.chips.list, screen.Chip_ID, screen.Chip_ID_Sub, screen.Chip_ID_Ord);
    if (!match.chip) return "-";
    return win::_(cfg::ReadXmlTextAttr(match.chip, "Chip_Name", "-").c_str());
}

// The class list of the screen's scans in the library index; null when there is none.
const cfg::ScanJson* ClassList(const cfg::ScanJson& index, const cfg::TScreen& screen) {
    const int part = cfg::ScanLibraryPartOfModuleType(screen.ModuleType);
    if (part < 0 || !index.contains("ScanList")) return nullptr;
    const cfg::ScanJson& parts = index["ScanList"];
    if (!parts.is_array() || parts.size() <= static_cast<std::size_t>(part)) return nullptr;
    const std::string name(cfg::ScanClassListName(screen.Scan));
    const cfg::ScanJson& classes = parts[static_cast<std::size_t>(part)];
    if (!classes.contains(name) || !classes[name].is_array()) return nullptr;
    return &classes[name];
}

std::string ScanName(const cfg::ScanJson& scan, int position) {
    const cfg::ScanJson& parameters = cfg::ModuleParameters(scan);
    const char* key = cfg::SharedData().SysParameter.nLanguageID == 2 ? "ScanName" : "ScanName_Other";
    if (parameters.contains(key) && parameters[key].is_string()) return parameters[key].get<std::string>();
    return win::_("Scan") + std::string(" ") + std::to_string(position + 1);
}

}  // namespace

TScanPageView TScanPagePresenter::Fill(int screenIndex) {
    TScanPageView view;
    cfg::TTx& tx = *state_.tx;
    screen_ = screenIndex >= 0 && screenIndex < tx.ScreenCount() ? screenIndex : -1;
    if (screen_ < 0) return view;
    const cfg::TScreen& screen = tx.GetScreen(screen_);
    const cfg::RgbMuxValues mux{screen.Red_MUX, screen.Green_MUX, screen.Blue_MUX};
    static constexpr const char* kRgbNames[] = {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"};
    view.settings = {
        {win::_("Module type"),
         screen.ModuleType == 0 ? win::_("Full color") : win::_("Single/Double color")},
        {win::_("Scan"), ScanText(screen.Scan)},
        {win::_("Decode"),
         win::_(
             std::string(cfg::DecodeTypes[static_cast<std::size_t>(cfg::DecodeTypeIndex(screen.Decode))].Name)
                 .c_str())},
        {win::_("RGB order"), kRgbNames[cfg::RgbMuxIndex(mux.red, mux.green, mux.blue)]},
        {win::_("Driver chip"), ChipName(screen)},
        {win::_("Data polarity"), screen.DA != 0 ? win::_("High") : win::_("Low")},
        {win::_("OE polarity"), screen.OE != 0 ? win::_("High") : win::_("Low")},
    };
    if (state_.scanLibrary) {
        if (const cfg::ScanJson* list = ClassList(*state_.scanLibrary, screen)) {
            for (std::size_t i = 0; i < list->size(); ++i)
                view.scans.push_back(ScanName((*list)[i], static_cast<int>(i)));
            if (screen.Conf_Num < list->size()) view.selected = static_cast<int>(screen.Conf_Num);
        }
    }
    return view;
}

bool TScanPagePresenter::SelectScan(int position) {
    if (screen_ < 0 || screen_ >= state_.tx->ScreenCount() || !state_.scanLibrary) return false;
    cfg::TScreen& screen = state_.tx->GetScreen(screen_);
    const cfg::ScanJson* list = ClassList(*state_.scanLibrary, screen);
    if (list == nullptr || position < 0 || static_cast<std::size_t>(position) >= list->size()) return false;
    screen.Conf_Num = static_cast<std::uint32_t>(position);
    return true;
}

bool TScanPagePresenter::Send(win::WindowHandle wnd, bool save) {
    if (screen_ < 0 || screen_ >= state_.tx->ScreenCount() || !state_.scanLibrary) return false;
    cfg::TScreen& screen = state_.tx->GetScreen(screen_);
    std::uint32_t scanCount = screen.Scan;
    std::uint32_t confNum = screen.Conf_Num;
    std::uint32_t routeSeq = screen.RouteSeq;
    link::TScreenSendRequest request;
    if (!cfg::GetLibraryScan(screen.ModuleType, scanCount, confNum, request.ScanObj, *state_.scanLibrary,
                             routeSeq))
        return false;
    return send_.Queue(wnd, screen_, save, std::move(request));
}

}  // namespace kav::cfgwin
