#pragma once
// One split area as the operator enters it: source and destination as x, y, width and height, the
// way the splitter file stores them.
#include <cstdint>

#include "player/foundation/settings/splitter_file.h"

namespace kav::dialogs {

struct SplitAreaRow {
    int32_t sx = 0;
    int32_t sy = 0;
    int32_t sw = 0;
    int32_t sh = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t dw = 0;
    int32_t dh = 0;
    friend bool operator==(const SplitAreaRow&, const SplitAreaRow&) = default;
};

SplitAreaRow RowFromSplitsize(const foundation::TSplitsize& area);
// Only for a row that passed CheckSplitAreas: its right and bottom edges fit 32 bits.
foundation::TSplitsize SplitsizeFromRow(const SplitAreaRow& row);

}  // namespace kav::dialogs
