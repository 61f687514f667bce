/*
 * Judges whether one receiving card can carry a given size, and rounds widths down to whole
 * modules. CheckRxcLoad tests the area first and stops if it is too large, then tests the side
 * along the route as split by the doors, then the side across it, whose finding replaces the
 * earlier one. Routes 0 and 1 run along the width, 2 and 3 along the height.
 */
#include "config/model/screen/rxc_load.h"

#include <algorithm>

#include "config/model/screen/format_text.h"
#include "config/model/screen/rxc_doors.h"
#include "platform/win/gettext.h"

namespace kav::cfg {
namespace {

constexpr std::uint64_t kMaxCardArea = 128u * 1024u;
constexpr std::uint32_t kMaxCardSide = 1024;

// Absent or non-numeric keys read as 0, so a scan without MPARA counts as module type 0 and gets
// the widest limit, 192.
std::int64_t ModuleInt(const ScanJson& scan, const char* key) {
    if (!scan.is_object() || !scan.contains("MPARA") || !scan["MPARA"].is_array() || scan["MPARA"].empty())
        return 0;
    const auto& value = scan["MPARA"][0].value(key, ScanJson());
    return value.is_number() ? value.get<std::int64_t>() : 0;
}

std::string WideLoadText() {
    return win::_(
        "Receiver card with the width of the load, the refresh rate becomes low, the phone appears when "
        "shooting "
        "line.");
}

std::string HighLoadText() {
    return win::_("Receiver card with a high height, may appear abnormal screen.");
}

}  // namespace

int CheckRxcLoad(const TRxc& card, std::uint32_t routeSeq, std::uint32_t width, std::uint32_t height,
                 const ScanJson& scan, std::string& message) {
    message.clear();
    if (ModuleInt(scan, "ModuleType") != 0) return RxcLoad_Fine;
    const std::int64_t lines = ModuleInt(scan, "Scan") * ModuleInt(scan, "Fold_Num");
    const std::uint32_t widthLimit = lines <= 16 ? 192 : (lines <= 31 ? 160 : 128);

    // Widened to 64 bits so that the product of two large sizes cannot wrap and pass. 1024 x 128
    // is exactly the limit and still fits.
    if (static_cast<std::uint64_t>(width) * height > kMaxCardArea) {
        message =
            FormatText(win::_("Receiver card with more than the maximum load %s points!"), {"128 * 1024"});
        return RxcLoad_Area;
    }
    int result = RxcLoad_Fine;
    if (routeSeq == 0 || routeSeq == 1) {
        if (DoorSpanWidth(card, width) > widthLimit) {
            result = RxcLoad_Width;
            message = WideLoadText();
        }
        if (height > kMaxCardSide) {
            result = RxcLoad_Height;
            message = HighLoadText();
        }
    } else if (routeSeq == 2 || routeSeq == 3) {
        if (DoorSpanWidth(card, height) > widthLimit) {
            result = RxcLoad_Height;
            message = WideLoadText();
        }
        if (width > kMaxCardSide) {
            result = RxcLoad_Width;
            message = HighLoadText();
        }
    }
    return result;
}

std::uint32_t FitWidthToModules(std::uint32_t width, std::uint32_t moduleWidth, std::uint32_t scanCount) {
    if (moduleWidth == 0 || scanCount == 0) return 0;
    // Width 300 with modules of 64 and scanCount 32: 8192 / 32 is 256, the smaller value, which
    // holds 4 modules, so the result is 256.
    return moduleWidth * (std::min(width, 8192 / scanCount) / moduleWidth);
}

}  // namespace kav::cfg
