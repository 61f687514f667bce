/*
 * Computes how a table's grid fills its area: ComputeTableGeometry derives the page's size and row
 * counts, which TablePageCount and PlacePage then use to split the rows and position the page.
 */
#include "player/model/databasetable/table_geometry.h"

#include <algorithm>

namespace kav::model {

namespace {
int32_t DivideUp(int32_t a, int32_t b) {
    if (b <= 0) return 1;
    if (a <= 0) return 0;
    // Seven by three gives 2 and a remainder, so 3. Adding b - 1 first could overflow.
    return a / b + (a % b > 0 ? 1 : 0);
}
}  // namespace

TableGeometry ComputeTableGeometry(const TableLayout& l, std::span<const int32_t> shownColumnWidths) {
    TableGeometry g;
    const int32_t pitch = l.rowHeight + l.hgrid;
    const int32_t room = l.showHeader ? l.areaHeight - l.headerHeight - l.hgrid : l.areaHeight - l.hgrid;
    g.rowsPerPage = pitch > 0 ? std::max(1, DivideUp(room, pitch)) : 1;
    g.dataRowsPerPage = l.showHeader ? g.rowsPerPage - 1 : g.rowsPerPage;
    // The left line comes first, then each column brings its right one: widths 30 and 40 with
    // vgrid 1 make 73.
    g.pageWidth = l.vgrid;
    for (const int32_t w : shownColumnWidths)
        g.pageWidth += w + l.vgrid;
    const int32_t r = g.rowsPerPage;
    g.pageHeight = l.showHeader ? (r - 1) * l.rowHeight + l.headerHeight + (r + 1) * l.hgrid
                                : r * (l.rowHeight + l.hgrid) + l.hgrid;
    return g;
}

int32_t TablePageCount(const TableGeometry& g, int32_t rows) {
    // An empty table still has one page.
    if (rows <= 0 || g.dataRowsPerPage <= 0) return 1;
    return DivideUp(rows, g.dataRowsPerPage);
}

PagePlacement PlacePage(const TableLayout& l, const TableGeometry& g, int32_t position) {
    PagePlacement p;
    if (g.pageWidth < l.areaWidth) p.x = (l.areaWidth - g.pageWidth) / 2;
    if (g.pageHeight < l.areaHeight) {
        if (position == 0)
            p.y = 0;
        else if (position == 1)
            p.y = (l.areaHeight - g.pageHeight) / 2;
        else
            p.y = l.areaHeight - g.pageHeight;
    }
    return p;
}

int32_t DataRowTop(const TableLayout& l, int32_t i) {
    // With hgrid 1, header 20 and row height 19, row 0 starts at 22 and row 2 at 62.
    const int32_t first = l.showHeader ? l.hgrid + l.headerHeight + l.hgrid : l.hgrid;
    return first + i * (l.rowHeight + l.hgrid);
}

}  // namespace kav::model
