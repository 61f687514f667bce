/*
 * Puts back hidden cell borders that a document lost while it was made from HTML. A scan of the
 * text lists the hidden edges table by table, a walk through the frame tree lists the document's
 * tables, and the two lists are paired by position alone. Both sides therefore have to count
 * tables and cells in the same order.
 */
#include "player/foundation/richtext/cell_edges.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <vector>

namespace kav::foundation {

namespace {

struct HiddenEdges {
    bool left = false, top = false, right = false, bottom = false;
    bool any() const { return left || top || right || bottom; }
};

// The tables of `html` in order, each the hidden edges of its cells in order.
std::vector<std::vector<HiddenEdges>> ReadHiddenEdges(const QString& html) {
    // Static, so the pattern is compiled once. The \b keeps longer names such as "<tables" from
    // matching.
    static const QRegularExpression tag(QStringLiteral("<(table|td)\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    std::vector<std::vector<HiddenEdges>> tables;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1).compare(QLatin1StringView("table"), Qt::CaseInsensitive) == 0) {
            tables.emplace_back();
            continue;
        }
        // A cell before the first table has no list to go into.
        if (tables.empty()) continue;
        const QString text = match.captured(0);
        // Looks for the declaration in the exact spelling Qt writes, with no space after the
        // colon.
        auto hidden = [&](const char* side) {
            return text.contains(QStringLiteral("border-%1-style:none").arg(QLatin1StringView(side)),
                                 Qt::CaseInsensitive);
        };
        tables.back().push_back({hidden("left"), hidden("top"), hidden("right"), hidden("bottom")});
    }
    return tables;
}

// An outer table is stored before its frame is searched, so it precedes the tables nested in it,
// just as its tag does in the text.
void CollectTables(QTextFrame* frame, std::vector<QTextTable*>& out) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        QTextFrame* child = it.currentFrame();
        if (!child) continue;
        if (auto* table = qobject_cast<QTextTable*>(child)) out.push_back(table);
        CollectTables(child, out);
    }
}

}  // namespace

void RestoreHiddenCellEdges(QTextDocument& document, const QString& html) {
    if (!html.contains(QLatin1StringView("-style:none"), Qt::CaseInsensitive)) return;
    const auto edges = ReadHiddenEdges(html);
    std::vector<QTextTable*> tables;
    CollectTables(document.rootFrame(), tables);
    for (size_t t = 0; t < tables.size() && t < edges.size(); ++t) {
        QTextTable* table = tables[t];
        size_t n = 0;
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                // cellAt gives the same cell for each position a merged cell covers. One spanning
                // columns 0 and 1 is taken at column 0 and passed over at 1, without advancing n.
                if (!cell.isValid() || cell.row() != row || cell.column() != column) continue;
                // More cells than tags means that the pairing no longer holds, so later tables are
                // left alone too.
                if (n >= edges[t].size()) return;
                const HiddenEdges& e = edges[t][n++];
                if (!e.any()) continue;
                // Starts from the cell's present format, because setFormat replaces all of it.
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                if (e.left) format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_None);
                if (e.top) format.setTopBorderStyle(QTextFrameFormat::BorderStyle_None);
                if (e.right) format.setRightBorderStyle(QTextFrameFormat::BorderStyle_None);
                if (e.bottom) format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_None);
                cell.setFormat(format);
            }
        }
    }
}

}  // namespace kav::foundation
