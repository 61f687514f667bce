/*
 * Turns a screen's scan settings and the scan library into the texts of the page, and carries the
 * user's choices back into the screen. Fill picks the current screen, and the other calls work on
 * that one, doing nothing useful before it. The scans on offer are looked up anew each time from
 * the screen's module type and scan count, so changing the count changes the list. Choosing a scan
 * copies its module settings into the screen; saving goes the other way, into a copy of the scan;
 * sending looks the scan up in the library and queues it.
 */
#include "config/windows/scanpage/scan_page_presenter.h"

#include <iterator>
#include <string>

#include "config/api/library_state.h"
#include "config/link/cardblocks/chip_dpara.h"
#include "config/link/screensend/screen_requests.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/shared_data.h"
#include "config/model/scan/scan_options.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// Indexed by cfg::RgbMuxIndex, so the order is fixed by that function: multiplexers 2, 1, 0 for
// red, green and blue give the last entry, "B - G - R".
constexpr const char* kRgbNames[] = {"R - G - B", "R - B - G", "G - R - B",
                                     "G - B - R", "B - R - G", "B - G - R"};
// Indexed by RouteSeq: 0 is "Left to right", 3 is "Bottom to top". The entries are translated
// where they are used.
constexpr const char* kRouteNames[] = {"Left to right", "Right to left", "Top to bottom", "Bottom to top"};

// Both 0 and 1 read as static; 16 gives "1/16".
std::string ScanText(std::uint32_t scan) {
    return scan <= 1 ? win::_("Static") : "1/" + std::to_string(scan);
}

std::string ChipName(std::uint32_t id, std::uint32_t sub, std::uint32_t ord) {
    auto& catalogs = cfg::LibraryCatalogs();
    // Held until the name is read, because the match points into the shared catalog.
    std::lock_guard lock(catalogs.mutex);
    const cfg::TChipMatch match = cfg::FindChipType(catalogs.chips.list, id, sub, ord);
    if (!match.chip) return "-";
    return win::_(cfg::ReadXmlTextAttr(match.chip, "Chip_Name", "-").c_str());
}

std::string DecodeText(std::int64_t code) {
    return win::_(
        std::string(cfg::DecodeTypes[static_cast<std::size_t>(cfg::DecodeTypeIndex(code))].Name).c_str());
}

std::string Polarity(std::int64_t value) {
    return value != 0 ? win::_("High") : win::_("Low");
}

// A missing key, a string or a fraction all read as 0, so callers cannot tell them from a stored
// 0. contains comes first because operator[] on a const object must not be given a key it lacks.
std::int64_t Int(const cfg::ScanJson& parameters, const char* key) {
    return parameters.contains(key) && parameters[key].is_number_integer()
               ? parameters[key].get<std::int64_t>()
               : 0;
}

// The language setting chooses which of two name keys is read, with no fallback from one to the
// other. A scan without that key is named by its place, counted from 1: position 2 gives "Scan 3".
std::string ScanName(const cfg::ScanJson& scan, int position) {
    const cfg::ScanJson& parameters = cfg::ModuleParameters(scan);
    const char* key = cfg::SharedData().SysParameter.nLanguageID == 2 ? "ScanName" : "ScanName_Other";
    if (parameters.contains(key) && parameters[key].is_string()) return parameters[key].get<std::string>();
    return win::_("Scan") + std::string(" ") + std::to_string(position + 1);
}

int ClassPosition(std::uint32_t scan) {
    for (std::size_t i = 0; i < std::size(kScanClasses); ++i) {
        if (kScanClasses[i] == scan) return static_cast<int>(i);
    }
    // Any count outside the table lands on the last entry, so 0 has to stay last in kScanClasses;
    // a count of 12 gives position 6.
    return static_cast<int>(std::size(kScanClasses)) - 1;  // "Other"
}

}  // namespace

bool ScanNameAccepted(const std::string& name) {
    // Only spaces and tabs count as blank. The name is judged, not trimmed: " a" is accepted as it
    // stands.
    return name.find_first_not_of(" \t") != std::string::npos;
}

// Checks the index against the present screen count on every call, so a screen removed since Fill
// gives null rather than a stale pointer.
cfg::TScreen* TScanPagePresenter::ScreenPtr() const {
    if (screen_ < 0 || screen_ >= state_.tx->ScreenCount()) return nullptr;
    return &state_.tx->GetScreen(screen_);
}

// The class list of the screen's scans in the library index; null when there is none.
const cfg::ScanJson* TScanPagePresenter::ClassList() const {
    // The path is module type, then scan count: type 0 with count 16 leads to
    // ScanList[0]["SixTeenList"]. The result points into the library index, so it must be fetched
    // again after the screen's Scan changes or a scan is added. An array that exists but is empty
    // is returned, not null, so callers check the size too.
    const cfg::TScreen* screen = ScreenPtr();
    if (screen == nullptr || !state_.scanLibrary) return nullptr;
    const cfg::ScanJson& index = *state_.scanLibrary;
    const int part = cfg::ScanLibraryPartOfModuleType(screen->ModuleType);
    if (part < 0 || !index.contains("ScanList")) return nullptr;
    const cfg::ScanJson& parts = index["ScanList"];
    if (!parts.is_array() || parts.size() <= static_cast<std::size_t>(part)) return nullptr;
    const std::string name(cfg::ScanClassListName(screen->Scan));
    const cfg::ScanJson& classes = parts[static_cast<std::size_t>(part)];
    if (!classes.contains(name) || !classes[name].is_array()) return nullptr;
    return &classes[name];
}

std::filesystem::path TScanPagePresenter::LibraryFolder() const {
    return state_.paths.ScanFolder.empty() ? state_.paths.ProgramFolder / cfg::kScanFolderName
                                           : state_.paths.ScanFolder;
}

TScanPageView TScanPagePresenter::Fill(int screenIndex) {
    TScanPageView view;
    // An index without a screen is stored as -1, which makes the later calls refuse instead of
    // working on the screen shown before.
    screen_ = screenIndex >= 0 && screenIndex < state_.tx->ScreenCount() ? screenIndex : -1;
    const cfg::TScreen* screen = ScreenPtr();
    if (screen == nullptr) return view;
    view.settings = {
        {win::_("Module type"),
         screen->ModuleType == 0 ? win::_("Full color") : win::_("Single/Double color")},
        {win::_("Scan"), ScanText(screen->Scan)},
        {win::_("Decode"), DecodeText(screen->Decode)},
        {win::_("RGB order"),
         kRgbNames[cfg::RgbMuxIndex(screen->Red_MUX, screen->Green_MUX, screen->Blue_MUX)]},
        {win::_("Driver chip"), ChipName(screen->Chip_ID, screen->Chip_ID_Sub, screen->Chip_ID_Ord)},
        {win::_("Data polarity"), Polarity(screen->DA)},
        {win::_("OE polarity"), Polarity(screen->OE)},
    };
    view.scanClass = ClassPosition(screen->Scan);
    if (const cfg::ScanJson* list = ClassList()) {
        for (std::size_t i = 0; i < list->size(); ++i)
            view.scans.push_back(ScanName((*list)[i], static_cast<int>(i)));
        // Conf_Num may lie past the end of the list, for instance 2 in a list of two. The scans
        // are then still listed, but none is selected and there are no sets to show.
        if (screen->Conf_Num < list->size()) {
            view.selected = static_cast<int>(screen->Conf_Num);
            view.selectedSets = ScanSets(view.selected);
        }
    }
    const int part = cfg::ScanLibraryPartOfModuleType(screen->ModuleType);
    // A module type without a part in the library has no folder to name, so the source stays
    // unset.
    if (view.scans.empty() && part >= 0)
        view.emptyClassSource = TScanPageView::Source{cfg::ScanColorFolder(LibraryFolder(), part),
                                                      cfg::ScanClassName(screen->Scan)};
    return view;
}

bool TScanPagePresenter::SelectClass(int position) {
    cfg::TScreen* screen = ScreenPtr();
    if (screen == nullptr || position < 0 || position >= static_cast<int>(std::size(kScanClasses)))
        return false;
    const std::uint32_t scanClass = kScanClasses[position];
    if (scanClass == 0) {
        // "Other": the first scan the library keeps in that class gives the screen's scan count.
        const cfg::ScanJson* list = nullptr;
        const std::uint32_t kept = screen->Scan;
        // ClassList reads the count from the screen, so the screen is set to 0 for the lookup;
        // when that class has no scan, the old count is put back and the screen is unchanged.
        screen->Scan = 0;
        list = ClassList();
        if (list == nullptr || list->empty()) {
            screen->Scan = kept;
            return false;
        }
        // The screen gets the real count of that scan, not 0: a first scan with Scan 12 makes the
        // screen a 1/12 one.
        screen->Scan = static_cast<std::uint32_t>(Int(cfg::ModuleParameters((*list)[0]), "Scan"));
    } else {
        screen->Scan = scanClass;
    }
    // The old position belonged to another class. It must be reset before the new list is used.
    screen->Conf_Num = 0;
    const cfg::ScanJson* list = ClassList();
    // A class without scans is still taken: the screen then has the new count and position 0 but
    // keeps its earlier decoder, polarities and chip.
    if (list != nullptr && !list->empty()) SelectScan(0);
    return true;
}

// Reads the scan as the library holds it, not the screen, so it can differ from the screen's
// settings once those have been changed.
TCaptionValues TScanPagePresenter::ScanSets(int position) const {
    const cfg::ScanJson* list = ClassList();
    if (list == nullptr || position < 0 || static_cast<std::size_t>(position) >= list->size()) return {};
    const cfg::ScanJson& p = cfg::ModuleParameters((*list)[static_cast<std::size_t>(position)]);
    const auto route = Int(p, "RouteSeq");
    return {
        {win::_("Scan"), ScanText(static_cast<std::uint32_t>(Int(p, "Scan")))},
        {win::_("Module size"),
         std::to_string(Int(p, "M_Width")) + " x " + std::to_string(Int(p, "M_Height"))},
        {win::_("Decode"), DecodeText(Int(p, "Decode"))},
        {win::_("RGB order"), kRgbNames[cfg::RgbMuxIndex(static_cast<std::uint32_t>(Int(p, "Red_MUX")),
                                                         static_cast<std::uint32_t>(Int(p, "Green_MUX")),
                                                         static_cast<std::uint32_t>(Int(p, "Blue_MUX")))]},
        {win::_("Driver chip"), ChipName(static_cast<std::uint32_t>(Int(p, "Chip_ID")),
                                         static_cast<std::uint32_t>(Int(p, "Reserved0")),
                                         static_cast<std::uint32_t>(Int(p, "Chip_ID_Ord")))},
        {win::_("Data polarity"), Polarity(Int(p, "DA"))},
        {win::_("OE polarity"), Polarity(Int(p, "OE"))},
        {win::_("Cascade direction"),
         route >= 0 && route < 4 ? win::_(kRouteNames[route]) : std::to_string(route)},
        {win::_("Folds"), std::to_string(Int(p, "Fold_Num"))},
        {win::_("Rows per channel"), std::to_string(Int(p, "RowsPerChn"))},
        {win::_("Recommended load"),
         std::to_string(Int(p, "Rec_Width")) + " x " + std::to_string(Int(p, "Rec_Height"))},
    };
}

bool TScanPagePresenter::SelectScan(int position) {
    cfg::TScreen* screen = ScreenPtr();
    const cfg::ScanJson* list = ClassList();
    // All refusals come before the first write, so a false result leaves the screen as it was.
    if (screen == nullptr || list == nullptr || position < 0 ||
        static_cast<std::size_t>(position) >= list->size())
        return false;
    const cfg::ScanJson& p = cfg::ModuleParameters((*list)[static_cast<std::size_t>(position)]);
    // The keys taken from here on are the ones SaveAsScanMode writes back; a setting added to one
    // must be added to the other. A key the scan lacks sets the screen's field to 0. The screen's
    // Scan is left alone, since the list already belongs to it.
    screen->Conf_Num = static_cast<std::uint32_t>(position);
    screen->Decode = static_cast<std::uint32_t>(Int(p, "Decode"));
    screen->DA = static_cast<std::uint8_t>(Int(p, "DA"));
    screen->OE = static_cast<std::uint8_t>(Int(p, "OE"));
    screen->Red_MUX = static_cast<std::uint8_t>(Int(p, "Red_MUX"));
    screen->Green_MUX = static_cast<std::uint8_t>(Int(p, "Green_MUX"));
    screen->Blue_MUX = static_cast<std::uint8_t>(Int(p, "Blue_MUX"));
    screen->RouteSeq = static_cast<std::uint32_t>(Int(p, "RouteSeq"));
    const auto chip = static_cast<std::uint32_t>(Int(p, "Chip_ID"));
    const auto sub = static_cast<std::uint32_t>(Int(p, "Reserved0"));
    const auto ord = static_cast<std::uint32_t>(Int(p, "Chip_ID_Ord"));
    // The chip's parameters are applied only when one of the three numbers differs, so choosing a
    // scan with the same chip skips that step. The grey scale sync below runs either way.
    if (chip != screen->Chip_ID || sub != screen->Chip_ID_Sub || ord != screen->Chip_ID_Ord) {
        screen->Chip_ID = chip;
        screen->Chip_ID_Sub = sub;
        screen->Chip_ID_Ord = ord;
        link::ApplyChipTypeToDpara(chip, sub, ord, screen->DPara(), *screen);
    }
    link::SyncDparaGrayScale(chip, sub, ord, screen->DPara());
    return true;
}

std::string TScanPagePresenter::ProposedScanName() const {
    const cfg::TScreen* screen = ScreenPtr();
    const cfg::ScanJson* list = ClassList();
    // Empty under the same condition in which Fill selects nothing.
    if (screen == nullptr || list == nullptr || screen->Conf_Num >= list->size()) return {};
    return ScanName((*list)[screen->Conf_Num], static_cast<int>(screen->Conf_Num));
}

TSaveScanResult TScanPagePresenter::SaveAsScanMode(const std::string& name) {
    if (!ScanNameAccepted(name)) return TSaveScanResult::EmptyName;
    cfg::TScreen* screen = ScreenPtr();
    const cfg::ScanJson* list = ClassList();
    const int part = screen != nullptr ? cfg::ScanLibraryPartOfModuleType(screen->ModuleType) : -1;
    // A list that is not null also proves that the library is loaded, which the dereference
    // further down relies on.
    if (screen == nullptr || list == nullptr || part < 0 || screen->Conf_Num >= list->size())
        return TSaveScanResult::NoScan;
    // A copy, so the scan it came from keeps its own settings in the library. What the screen does
    // not hold, such as the module size, comes along from it.
    cfg::ScanJson scan = (*list)[screen->Conf_Num];
    cfg::ScanJson& p = scan["MPARA"][0];
    p["Decode"] = screen->Decode;
    p["DA"] = screen->DA;
    p["OE"] = screen->OE;
    p["Red_MUX"] = screen->Red_MUX;
    p["Green_MUX"] = screen->Green_MUX;
    p["Blue_MUX"] = screen->Blue_MUX;
    p["RouteSeq"] = screen->RouteSeq;
    p["Chip_ID"] = screen->Chip_ID;
    p["Reserved0"] = screen->Chip_ID_Sub;
    p["Chip_ID_Ord"] = screen->Chip_ID_Ord;
    const std::filesystem::path library = LibraryFolder();
    cfg::ScanJson& index = (*state_.scanLibrary)["ScanList"][static_cast<std::size_t>(part)];
    cfg::AddScanToLibrary(index, scan, cfg::ScanColorFolder(library, part), name);
    // Read after the add, from the scan that was handed to it: with two scans in the class the new
    // one has position 2. From here on `list` must not be used, as the add may have moved what it
    // points to.
    screen->Conf_Num = static_cast<std::uint32_t>(Int(cfg::ModuleParameters(scan), "Conf_Num"));
    return TSaveScanResult::Saved;
}

bool TScanPagePresenter::Send(win::WindowHandle wnd, bool save) {
    cfg::TScreen* screen = ScreenPtr();
    if (screen == nullptr || !state_.scanLibrary) return false;
    // The lookup works on these copies, so the screen's own values stay as they are whatever it
    // does with them.
    std::uint32_t scanCount = screen->Scan;
    std::uint32_t confNum = screen->Conf_Num;
    std::uint32_t routeSeq = screen->RouteSeq;
    link::TScreenSendRequest request;
    if (!cfg::GetLibraryScan(screen->ModuleType, scanCount, confNum, request.ScanObj, *state_.scanLibrary,
                             routeSeq))
        return false;
    return send_.Queue(wnd, screen_, save, std::move(request));
}

}  // namespace kav::cfgwin
