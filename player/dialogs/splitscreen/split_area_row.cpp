/*
 * Converts a split area between the stored edges (left, top, right, bottom) and the position and
 * size the operator edits.
 */
#include "player/dialogs/splitscreen/split_area_row.h"

#include <algorithm>
#include <limits>

namespace kav::dialogs {
namespace {

// A damaged file may hold edges whose difference does not fit 32 bits.
int32_t Extent(int32_t from, int32_t to) {
    // Widening comes before the subtraction: from -2147483648 to 2147483647 is 4294967295, which
    // is then cut to 2147483647.
    const int64_t extent = static_cast<int64_t>(to) - from;
    return static_cast<int32_t>(std::clamp<int64_t>(extent, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

SplitAreaRow RowFromSplitsize(const foundation::TSplitsize& area) {
    const foundation::WinRect& s = area.source_rect;
    const foundation::WinRect& d = area.dest_rect;
    return {s.left, s.top, Extent(s.left, s.right), Extent(s.top, s.bottom),
            d.left, d.top, Extent(d.left, d.right), Extent(d.top, d.bottom)};
}

// The additions are plain 32-bit ones, so an unchecked row could overflow here. Source x 10 with
// width 100 gives the right edge 110.
foundation::TSplitsize SplitsizeFromRow(const SplitAreaRow& row) {
    return {{row.sx, row.sy, row.sx + row.sw, row.sy + row.sh},
            {row.dx, row.dy, row.dx + row.dw, row.dy + row.dh}};
}

}  // namespace kav::dialogs
