#pragma once
// Reading the members of a scan description that the timing and table builders use, and the two
// facts they share: whether the scan's row order is taken reversed, and the usable frame budget.
#include <cstdint>
#include <string_view>

#include "config/model/scan/scan_library.h"

namespace kav::cfg {

// An integer member of the first "MPARA" element; `def` when the description lacks it.
std::int64_t ScanMparaInt(const ScanJson& scan, std::string_view key, std::int64_t def);

// The number of elements of "ROW_TABLE" (0 when absent) and the "Row_Ord" of element i.
std::size_t ScanRowTableSize(const ScanJson& scan);
std::int64_t ScanRowOrd(const ScanJson& scan, std::size_t i);

// The cables run in the screen's direction, the scan was made for its own; both are RouteSeq_Mode
// ordinals. The rows keep their order when the two are equal, or both among {1, 2}, or both among
// {0, 3}; otherwise they are taken in reverse.
bool RowOrderReversed(std::int64_t screenRouteSeq, std::int64_t scanRouteSeq);

// Nanoseconds of one second that the display can use at frame rate R: 10^9 x q at exactly 60 frames,
// otherwise 10^9 - R x 200000.
double FrameBudget(std::uint32_t frameRate, double q);

}  // namespace kav::cfg
