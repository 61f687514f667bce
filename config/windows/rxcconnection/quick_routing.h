#pragma once
// Quick routing: numbering the cards of a selected rectangle of the standard grid along one of the
// ten cabling patterns for one sending card and port, and a right click that cuts a port's cable.
#include <string>
#include <vector>

#include "config/model/common/enums.h"
#include "config/model/screen/rxc_grid.h"

namespace kav::cfgwin {

// A rectangle of grid places, both corners included (0-based).
struct TGridRect {
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    bool Contains(cfg::TGridPlace p) const {
        return p.row >= top && p.row <= bottom && p.col >= left && p.col <= right;
    }
    bool ContainsRow(int row) const { return row >= top && row <= bottom; }
    bool ContainsCol(int col) const { return col >= left && col <= right; }
};

// One card that kept its number outside the selection on another port (a per-port work list entry).
struct tag_Txc_Port {
    std::uint32_t TxcOrd = 0;
    std::uint32_t PortOrd = 0;
    std::uint32_t nOrd = 0;  // its number before the routing
    int nRow = 0;
    int nCol = 0;
};

// Every place of a rows x cols grid in the pattern's order; alternating patterns reverse direction
// after each row (column) that lies inside `selection`. Custom gives the rows top down, left to right.
std::vector<cfg::TGridPlace> PatternOrder(cfg::Rxc_Sort pattern, int rows, int cols,
                                          const TGridRect& selection);

// Numbers the non-empty cards inside `selection` 1, 2, 3 ... in the pattern's order on `port`; the
// current port's numbered cards outside lose their numbers, other ports' cards outside are numbered
// again 1, 2, 3 ... in their former order. With Custom nothing is assigned.
void ApplyQuickRouting(cfg::TRxcGrid& grid, cfg::Rxc_Sort pattern, const TGridRect& selection,
                       cfg::TTxcPort port);

// The button hint of a pattern (translated); empty for Custom.
std::string PatternHint(cfg::Rxc_Sort pattern);

}  // namespace kav::cfgwin
