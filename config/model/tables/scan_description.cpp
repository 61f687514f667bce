/*
 * Reads single values out of a scan description, falling back to a default or zero when they are
 * absent, and holds two small rules on row direction and frame time that the table builders share.
 */
#include "config/model/tables/scan_description.h"

#include "config/model/common/json_readers.h"

namespace kav::cfg {

std::int64_t ScanMparaInt(const ScanJson& scan, std::string_view key, std::int64_t def) {
    return ReadJsonInt(ModuleParameters(scan), key, def);
}

std::size_t ScanRowTableSize(const ScanJson& scan) {
    if (!scan.is_object()) return 0;
    auto it = scan.find("ROW_TABLE");
    return it != scan.end() && it->is_array() ? it->size() : 0;
}

std::int64_t ScanRowOrd(const ScanJson& scan, std::size_t i) {
    // The size check also proves that ROW_TABLE exists and is an array, which the unchecked
    // lookups below depend on.
    if (i >= ScanRowTableSize(scan)) return 0;
    return ReadJsonInt(scan["ROW_TABLE"][i], "Row_Ord", 0);
}

// Swapping the arguments changes nothing. A value outside 0 to 3 matches only itself.
bool RowOrderReversed(std::int64_t screenRouteSeq, std::int64_t scanRouteSeq) {
    auto among = [](std::int64_t v, std::int64_t a, std::int64_t b) { return v == a || v == b; };
    if (screenRouteSeq == scanRouteSeq) return false;
    if (among(screenRouteSeq, 1, 2) && among(scanRouteSeq, 1, 2)) return false;
    if (among(screenRouteSeq, 0, 3) && among(scanRouteSeq, 0, 3)) return false;
    return true;
}

// q counts only at 60 frames; a rate of 50 gives 990,000,000 whatever q is.
double FrameBudget(std::uint32_t frameRate, double q) {
    if (frameRate == 60) return 1e9 * q;
    return 1e9 - static_cast<double>(frameRate) * 200000.0;
}

}  // namespace kav::cfg
