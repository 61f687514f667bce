/*
 * Lays a document out at a fixed width, breaks it into pages and draws single pages of it.
 * FormatReportPages gathers two lists from Qt's layout: pieces, for the measures and the index of
 * each page's first piece, and line extents, from which SliceDocumentPages chooses the breaks. A
 * table is one piece but adds the lines of its cells. DrawPage draws the document through a
 * shifted, clipped painter, so the document must still have the layout that the RichLayout was
 * measured from.
 */
#include "player/foundation/richtext/rich_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

#include "player/foundation/pagepack/document_pages.h"
#include "player/foundation/richtext/rich_document.h"

namespace kav::foundation {

namespace {

// Rounds down for negative values as well, where a plain cast would go toward zero: -0.5 gives -1.
int32_t Floor(qreal v) {
    return static_cast<int32_t>(std::floor(v));
}
int32_t Ceil(qreal v) {
    return static_cast<int32_t>(std::ceil(v - 1e-6));
}

// Adds the extent of each line, and a piece for it if `asPieces` is set. Extents are rounded
// outward from absolute positions, piece heights from the height alone. A line of height 14.4 at
// 24.9 has the extent 24 to 40 but a piece height of 15.
void AddBlockLines(QAbstractTextDocumentLayout& layout, const QTextBlock& block, bool asPieces,
                   std::vector<LinePiece>& pieces, std::vector<LineExtent>& lines) {
    const QTextLayout* textLayout = block.layout();
    if (!textLayout) return;
    const QRectF blockRect = layout.blockBoundingRect(block);
    for (int i = 0; i < textLayout->lineCount(); ++i) {
        const QTextLine line = textLayout->lineAt(i);
        const qreal top = blockRect.top() + line.y();
        lines.push_back(LineExtent{Floor(top), Ceil(top + line.height())});
        // The natural rectangle covers the text, not the full line width, so its left edge moves
        // with the paragraph's alignment.
        if (asPieces)
            pieces.push_back(LinePiece{Floor(blockRect.left() + line.naturalTextRect().left()), Floor(top),
                                       Ceil(line.naturalTextWidth()), Ceil(line.height())});
    }
}

// Goes down through nested frames and collects lines without pieces, since the caller has already
// stored the outermost frame as one piece. These lines let a page break fall inside a table.
void AddFrameBlockLines(QAbstractTextDocumentLayout& layout, QTextFrame& frame,
                        std::vector<LinePiece>& pieces, std::vector<LineExtent>& lines) {
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            std::vector<LinePiece> ignored;
            AddFrameBlockLines(layout, *child, ignored, lines);
        } else {
            AddBlockLines(layout, it.currentBlock(), false, pieces, lines);
        }
    }
}

}  // namespace

// Throws std::out_of_range for a page that does not exist. With widths 30, 40 and 50 and a page
// starting at piece 2, the sum is 70. A page without a piece of its own has the piece count as its
// index and gets the sum of all.
int64_t RichLayout::PieceWidthBefore(size_t page) const {
    int64_t sum = 0;
    const auto end = static_cast<size_t>(pages.at(page).StartDrawItemNo);
    for (size_t i = 0; i < end && i < DrawItems.size(); ++i)
        sum += DrawItems[i].width;
    return sum;
}

int64_t RichLayout::TotalPieceWidth() const {
    int64_t sum = 0;
    for (const LinePiece& piece : DrawItems)
        sum += piece.width;
    return sum;
}

int32_t RichLayout::TallestPiece() const {
    int32_t tallest = 0;
    for (const LinePiece& piece : DrawItems)
        tallest = std::max(tallest, piece.height);
    return tallest;
}

RichLayout FormatReportPages(RichDocument& document, int32_t pageWidth, int32_t maxPageHeight) {
    QTextDocument& doc = document.document();
    // This changes the caller's document, which stays at this width; DrawPage later draws that
    // same layout.
    doc.setTextWidth(pageWidth);
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();

    RichLayout result;
    result.pageWidth = pageWidth;
    result.maxPageHeight = maxPageHeight;
    result.DocumentHeight = Ceil(doc.size().height());
    result.EndAt = result.DocumentHeight;

    std::vector<LineExtent> lines;
    QTextFrame& root = *doc.rootFrame();
    for (auto it = root.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            const QRectF rect = layout.frameBoundingRect(child);
            if (qobject_cast<QTextTable*>(child)) result.TablesWidth += Ceil(rect.width());
            result.DrawItems.push_back(
                LinePiece{Floor(rect.left()), Floor(rect.top()), Ceil(rect.width()), Ceil(rect.height())});
            std::vector<LinePiece> ignored;
            AddFrameBlockLines(layout, *child, ignored, lines);
        } else {
            AddBlockLines(layout, it.currentBlock(), true, result.DrawItems, lines);
        }
    }
    // An empty document still has one paragraph with a line, which was added as a piece above. Its
    // extent stays in `lines` for the page breaks.
    if (document.IsEmpty()) result.DrawItems.clear();
    result.drawWidth = pageWidth;
    // A line that may not wrap can pass the page edge: left 0 and width 400 on a page of 320 make
    // this 400.
    for (const LinePiece& piece : result.DrawItems)
        result.drawWidth = std::max(result.drawWidth, piece.left + piece.width);
    // Cells side by side are visited one after the other, so tops jump back up: 0, 14, 28 and then
    // 0, 14 become 0, 0, 14, 14, 28. The search for a page's first line below needs this order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineExtent& a, const LineExtent& b) { return a.top < b.top; });

    const std::vector<PageSlice> slices = SliceDocumentPages(lines, maxPageHeight, result.DocumentHeight);
    for (size_t i = 0; i < slices.size(); ++i) {
        RichPage page;
        page.StartY = slices[i].top;
        page.contentHeight = slices.size() == 1 ? result.DocumentHeight : slices[i].contentHeight;
        const auto firstLine = std::find_if(lines.begin(), lines.end(),
                                            [&](const LineExtent& l) { return l.top >= page.StartY; });
        page.StartY2 = firstLine != lines.end() ? firstLine->top : page.StartY;
        // Tests the bottom of a piece, so a table running over from the page before counts as this
        // page's first piece. One with top 0 and height 200 is still the first on a page starting
        // at 120.
        const auto firstPiece =
            std::find_if(result.DrawItems.begin(), result.DrawItems.end(),
                         [&](const LinePiece& p) { return p.top + p.height > page.StartY; });
        page.StartDrawItemNo = static_cast<int32_t>(firstPiece - result.DrawItems.begin());
        result.pages.push_back(page);
    }
    return result;
}

void DrawPage(const RichDocument& document, const RichLayout& layout, size_t page, QPainter& painter,
              QPoint at, int32_t height, bool fromFirstPiece) {
    const RichPage& p = layout.pages.at(page);
    int32_t shift = 0;
    if (fromFirstPiece && static_cast<size_t>(p.StartDrawItemNo) < layout.DrawItems.size())
        shift = layout.DrawItems[static_cast<size_t>(p.StartDrawItemNo)].left;
    const int32_t rows = std::min(height, p.contentHeight);
    // Returns before painter.save(), so save and restore stay paired.
    if (rows <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Moves document point (shift, StartY) to `at`. With StartY 128 and at.y() 5 the offset is
    // -123, and row 128 lands on row 5. The clip is set after this and is therefore in document
    // coordinates.
    painter.translate(at.x() - shift, at.y() - p.StartY);
    const QRectF clip(shift, p.StartY, layout.drawWidth - shift, rows);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Lets the layout skip blocks outside the page; the painter's clip cuts those that reach in
    // partly.
    context.clip = clip;
    // Text without a colour of its own takes this one; otherwise the application's palette would
    // decide.
    context.palette.setColor(QPalette::Text, Qt::black);
    document.document().documentLayout()->draw(&painter, context);
    painter.restore();
}

std::optional<int32_t> AlignedTop(int32_t alignment, int32_t slot, int32_t contentHeight) {
    return PageContentTop(alignment, slot, contentHeight);
}

}  // namespace kav::foundation
