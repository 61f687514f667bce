/*
 * Finds a screen's scan entry in the library index, judges card sizes against the load limits, and
 * copies a card's layout to another card or to the screen's defaults. The load check leaves the
 * limits themselves to CheckRxcLoad and only decides which warning to show and which size to mark.
 * The copy functions duplicate doors and mapping, so source and target stay independent.
 */
#include "config/model/screen/rxc_card_layout.h"

#include <memory>
#include <string_view>

#include "config/model/screen/rxc_doors.h"
#include "config/model/screen/rxc_load.h"

namespace kav::cfg {

namespace {

// The result points into the given object and is valid only as long as that object is unchanged;
// null means not an object or no such name.
const ScanJson* Member(const ScanJson& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(std::string(name));
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

// Walks ScanList, then the part for the module type, then the list for the scan class, then
// Conf_Num. A step that is absent, of the wrong kind or out of range gives a null value instead of
// an exception.
ScanJson ScreenScanObj(const ScanJson& index, const TScreen& screen) {
    const int part = ScanLibraryPartOfModuleType(screen.ModuleType);
    const ScanJson* parts = Member(index, "ScanList");
    if (part < 0 || parts == nullptr || !parts->is_array() || parts->size() <= static_cast<std::size_t>(part))
        return nullptr;
    const ScanJson* list = Member((*parts)[static_cast<std::size_t>(part)], ScanClassListName(screen.Scan));
    if (list == nullptr || !list->is_array() || list->size() <= screen.Conf_Num) return nullptr;
    return (*list)[screen.Conf_Num];
}

bool SizeSuitsRowsPerChn(std::uint32_t size, int rowsPerChn) {
    if (rowsPerChn <= 0) return false;
    const auto r = static_cast<std::int64_t>(rowsPerChn);
    // Compares the quotient to one decimal with its whole part, so a remainder below a tenth of
    // the rows passes. With 32 rows, 96 passes (30 and 30), 100 fails (31 and 30) and 321 passes
    // (100 and 100).
    return static_cast<std::int64_t>(size) * 10 / r == (static_cast<std::int64_t>(size) / r) * 10;
}

bool HorizontalCascade(std::uint32_t routeSeq) {
    return routeSeq == RouteSeq_LeftToRight || routeSeq == RouteSeq_RightToLeft;
}

TLoadCheck CheckCardLoad(const TRxc& card, std::uint32_t routeSeq, std::uint32_t width, std::uint32_t height,
                         const ScanJson& scan, TLoadPreference preference) {
    TLoadCheck check;
    check.code = CheckRxcLoad(card, routeSeq, width, height, scan, check.text);
    if (check.code == RxcLoad_Width || check.code == RxcLoad_Height) {
        // Each size on its own, so that the preferred one's warning is given when both are over.
        std::string widthText;
        std::string heightText;
        // Setting the other side to 1 isolates the side under test.
        const bool widthBad = CheckRxcLoad(card, routeSeq, width, 1, scan, widthText) != RxcLoad_Fine;
        const bool heightBad = CheckRxcLoad(card, routeSeq, 1, height, scan, heightText) != RxcLoad_Fine;
        // The preference matters only when both sides fail alone; otherwise the first verdict and
        // its text stand. If that verdict was width but height is preferred, code and text both
        // switch to height.
        if (widthBad && heightBad && preference == TLoadPreference::Width) {
            check.code = RxcLoad_Width;
            check.text = widthText;
        } else if (widthBad && heightBad && preference == TLoadPreference::Height) {
            check.code = RxcLoad_Height;
            check.text = heightText;
        }
    }
    // Code 1 and the area code blame neither side alone, so both sizes are marked.
    check.widthRed = check.code == 1 || check.code == RxcLoad_Area || check.code == RxcLoad_Width;
    check.heightRed = check.code == 1 || check.code == RxcLoad_Area || check.code == RxcLoad_Height;
    return check;
}

TSizeLimits CardSizeLimits(const TRxc& card, const TScreen& screen) {
    const std::uint32_t load = CalcRxcMaxWidth(card, screen.ModuleType);
    // The load limit applies along the cascade direction, and the other side is held to 1024.
    if (HorizontalCascade(screen.RouteSeq)) return {load, 1024};
    return {1024, load};
}

TSizeLimits ScreenSizeLimits(const TScreen& screen) {
    const std::uint32_t load = CalcScreenDefMaxWidth(screen);
    if (HorizontalCascade(screen.RouteSeq)) return {load, 1024};
    return {1024, load};
}

void CopyCardLayout(TRxc& to, const TRxc& from) {
    // Without this return, clearing the target's doors would also empty the source before the loop
    // reads it.
    if (&to == &from) return;
    to.DoorNum = from.DoorNum;
    to.OutputCount = from.OutputCount;
    to.DataGroupCount = from.DataGroupCount;
    to.Rxc_ChMuxGUI = from.Rxc_ChMuxGUI;
    to.GroupReverseOrd = from.GroupReverseOrd;
    to.Rxc_ChMux().Assign(from.Rxc_ChMux());
    to.ClearRxc_Door();
    for (int i = 0; i < from.Rxc_DoorCount(); ++i) {
        auto door = std::make_unique<TRxc_Door>();
        door->Assign(from.GetRxc_Door(i));
        to.AddRxc_Door(std::move(door));
    }
}

// Unlike the card-to-card copy, this also takes over ChEx_Controller. Existing default doors are
// replaced, not added to.
void CopyLayoutToScreenDefaults(TScreen& screen, const TRxc& from) {
    screen.def_DoorNum = from.DoorNum;
    screen.def_ChEx_Controller = from.ChEx_Controller;
    screen.def_OutputCount = from.OutputCount;
    screen.def_DataGroupCount = from.DataGroupCount;
    screen.def_Rxc_ChMuxGUI = from.Rxc_ChMuxGUI;
    screen.def_GroupReverseOrd = from.GroupReverseOrd;
    screen.def_Rxc_ChMux().Assign(from.Rxc_ChMux());
    screen.Cleardef_Rxc_Door();
    for (int i = 0; i < from.Rxc_DoorCount(); ++i) {
        auto door = std::make_unique<TRxc_Door>();
        door->Assign(from.GetRxc_Door(i));
        screen.Adddef_Rxc_Door(std::move(door));
    }
}

}  // namespace kav::cfg
