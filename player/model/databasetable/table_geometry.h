#pragma once
// The page geometry of a database table: how many rows fit into the area, how large a page is, how
// many pages the rows need and where a page sits in the area.
#include <cstdint>
#include <span>

namespace kav::model {

struct TableLayout {
    int32_t areaWidth = 0;     // W
    int32_t areaHeight = 0;    // H
    int32_t headerHeight = 0;  // Hh
    int32_t rowHeight = 0;     // Rh
    int32_t hgrid = 0;         // Hw
    int32_t vgrid = 0;         // Vw
    bool showHeader = true;
};

struct TableGeometry {
    int32_t rowsPerPage = 0;      // r, the header row included when shown
    int32_t dataRowsPerPage = 0;  // r - 1 with a header, r without
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
};

// Rows per page at least 1; a row pitch (row height + grid) of 0 or less, as a settings file without
// those keys gives, counts as one row per page.
TableGeometry ComputeTableGeometry(const TableLayout& layout, std::span<const int32_t> shownColumnWidths);

// Pages for `rows` result rows: 1 without rows, and 1 when a page has no room for a data row (so
// nothing divides by zero).
int32_t TablePageCount(const TableGeometry& geometry, int32_t rows);

// Where a page of the geometry sits in the area: centred across when narrower, else at 0; down at 0
// when at least as high as the area, else at the top (position 0), centred (1) or at the bottom.
struct PagePlacement {
    int32_t x = 0;
    int32_t y = 0;
};
PagePlacement PlacePage(const TableLayout& layout, const TableGeometry& geometry, int32_t position);

// The top of data row `i` (from 0) of a page.
int32_t DataRowTop(const TableLayout& layout, int32_t i);

}  // namespace kav::model
