#pragma once
// Hidden table-cell edges across the HTML form. Qt writes an edge hidden with the "none" border
// style as "border-left-style:none" but its HTML reader drops that declaration, so a reloaded table
// would draw every edge again. RestoreHiddenCellEdges reads the declarations back from the HTML and
// applies them to the cells of the document made from it.
#include <QString>

class QTextDocument;

namespace kav::foundation {

// `html` is the text `document` was just made from. The n-th "<td" of the n-th "<table" is the
// n-th cell (row by row, merged cells once) of the n-th table frame in document order.
void RestoreHiddenCellEdges(QTextDocument& document, const QString& html);

}  // namespace kav::foundation
