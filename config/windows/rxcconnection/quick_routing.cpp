/*
 * Numbers the cards of a grid along a cabling pattern. A pattern is reduced to four walk flags,
 * the flags give a list of the grid places in walking order, and the routing goes through that
 * list once to number, release or collect cards. The collected cards of other ports are then
 * renumbered so that no gaps remain. All results are written straight into the grid passed in.
 */
#include "config/windows/rxcconnection/quick_routing.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/win/gettext.h"

namespace kav::cfgwin {

namespace {

// How a pattern walks: by rows or by columns, where it starts, and whether it alternates.
struct TPatternWalk {
    bool byRows = true;
    bool fromBottomOrRight = false;  // rows from the bottom up, or columns from the right
    bool firstReversed = false;      // the first line runs right to left, or bottom to top
    // When false, all lines run in the direction given by firstReversed.
    bool alternate = true;
};

TPatternWalk WalkOf(cfg::Rxc_Sort pattern) {
    switch (pattern) {
        case cfg::R_B_Z:
            return {true, true, true, true};
        case cfg::L_B_Z:
            return {true, true, false, true};
        case cfg::R_T_Z:
            return {true, false, true, true};
        case cfg::L_T_Z:
            return {true, false, false, true};
        case cfg::R_B_N:
            return {false, true, true, true};
        case cfg::R_T_N:
            return {false, true, false, true};
        case cfg::L_B_N:
            return {false, false, true, true};
        case cfg::L_T_N:
            return {false, false, false, true};
        case cfg::R_L_ZF:
            return {true, true, true, false};
        case cfg::L_R_ZF:
            return {true, false, false, false};
        case cfg::Custom:
            break;
    }
    // Custom ends here with the same plain walk as L_R_ZF: rows from the top, left to right.
    return {true, false, false, false};
}

}  // namespace

// A line is a row or a column, depending on the walk, and `at` is the place along it. L_T_Z on a
// fully selected 2 x 3 grid gives (0,0) (0,1) (0,2) (1,2) (1,1) (1,0).
std::vector<cfg::TGridPlace> PatternOrder(cfg::Rxc_Sort pattern, int rows, int cols,
                                          const TGridRect& selection) {
    const TPatternWalk walk = WalkOf(pattern);
    const int lines = walk.byRows ? rows : cols;
    const int along = walk.byRows ? cols : rows;
    std::vector<cfg::TGridPlace> order;
    // The floor of 0 matters because a negative int cast to size_t would ask for a huge
    // reservation.
    order.reserve(static_cast<std::size_t>(std::max(rows * cols, 0)));
    bool reversed = walk.firstReversed;
    for (int l = 0; l < lines; ++l) {
        const int line = walk.fromBottomOrRight ? lines - 1 - l : l;
        for (int a = 0; a < along; ++a) {
            const int at = reversed ? along - 1 - a : a;
            order.push_back(walk.byRows ? cfg::TGridPlace{line, at} : cfg::TGridPlace{at, line});
        }
        // Lines before the selection don't flip the direction, so the first selected line starts
        // at the pattern's own side. With L_T_Z and rows 1 to 2 selected, rows 0 and 1 run left to
        // right and row 2 runs back.
        const bool inside = walk.byRows ? selection.ContainsRow(line) : selection.ContainsCol(line);
        if (walk.alternate && inside) reversed = !reversed;
    }
    return order;
}

void ApplyQuickRouting(cfg::TRxcGrid& grid, cfg::Rxc_Sort pattern, const TGridRect& selection,
                       cfg::TTxcPort port) {
    if (pattern == cfg::Custom) return;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<tag_Txc_Port>> workLists;
    std::uint32_t counter = 0;
    for (const cfg::TGridPlace place : PatternOrder(pattern, grid.RowCount(), grid.ColCount(), selection)) {
        cfg::TRxc& card = grid.At(place);
        if (selection.Contains(place)) {
            // An empty card takes no number, so the count goes on unbroken at the next card.
            if (card.Empty) continue;
            card.TxcOrd = port.txc;
            card.TxcPortOrd = port.port;
            card.Seted = true;
            card.SetOrd = ++counter;
            continue;
        }
        if (card.Empty || !card.Seted) continue;
        // The routed port keeps no cards outside the selection; otherwise their old numbers would
        // clash with the new ones starting at 1.
        if (card.TxcOrd == port.txc && card.TxcPortOrd == port.port) {
            card.Seted = false;
            card.SetOrd = 0;
            continue;
        }
        // These cards keep their port, but the selection may have taken cards from the same cable,
        // so their numbers are closed up below.
        workLists[{card.TxcOrd, card.TxcPortOrd}].push_back(
            {card.TxcOrd, card.TxcPortOrd, card.SetOrd, place.row, place.col});
    }
    for (auto& [key, list] : workLists) {
        // Sorting by the former number keeps the cable order; the stable sort leaves equal numbers
        // in pattern order. A port left with 2, 5 and 6 becomes 1, 2 and 3.
        std::stable_sort(list.begin(), list.end(),
                         [](const tag_Txc_Port& a, const tag_Txc_Port& b) { return a.nOrd < b.nOrd; });
        std::uint32_t number = 0;
        for (const tag_Txc_Port& entry : list)
            grid.At(entry.nRow, entry.nCol).SetOrd = ++number;
    }
}

std::string PatternHint(cfg::Rxc_Sort pattern) {
    switch (pattern) {
        case cfg::R_B_Z:
            return win::_("Bottom right corner into <Z> type serial number");
        case cfg::L_B_Z:
            return win::_("Bottom left corner into <Z> type serial number");
        case cfg::R_T_Z:
            return win::_("Upper right corner into <Z> type serial number");
        case cfg::L_T_Z:
            return win::_("Upper left corner into <Z> type serial number");
        case cfg::R_B_N:
            return win::_("Bottom right corner into <N> type serial number");
        case cfg::R_T_N:
            return win::_("Upper right corner into <N> type serial number");
        case cfg::L_B_N:
            return win::_("Bottom left corner into <N> type serial number");
        case cfg::L_T_N:
            return win::_("Upper left corner into <N> type serial number");
        case cfg::R_L_ZF:
            return win::_(
                "Bottom right corner into <Z> type serial number,mostly used for super long folding "
                "display.");
        case cfg::L_R_ZF:
            return win::_(
                "Upper left corner into <Z> type serial number,mostly used for super long folding display.");
        case cfg::Custom:
            break;
    }
    return {};
}

}  // namespace kav::cfgwin
