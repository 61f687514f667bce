/*
 * Cuts a laid-out text document into pages at line boundaries and stores each page as a PNG in a
 * pack file. WritePagePack fixes the text width, measures the lines, slices them and paints the
 * slices one by one, while a pool encodes the bitmaps for the writer. The pack is finished only
 * after the pool has been drained.
 */
#include "player/foundation/pagepack/document_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "player/foundation/pagepack/page_encode_pool.h"
#include "player/foundation/pagepack/page_geometry.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_writer.h"

namespace kav::foundation {

std::vector<PageSlice> SliceDocumentPages(std::span<const LineExtent> lines, int32_t pageHeight,
                                          int32_t documentHeight) {
    std::vector<int32_t> tops{0};
    for (const LineExtent& line : lines) {
        const int32_t top = tops.back();
        // The second condition keeps a line taller than the page from starting a page where one
        // already starts, which would add an empty slice.
        if (line.bottom - top > pageHeight && line.top > top) tops.push_back(line.top);
    }
    std::vector<PageSlice> pages;
    pages.reserve(tops.size());
    for (size_t i = 0; i < tops.size(); ++i) {
        const int32_t next = i + 1 < tops.size() ? tops[i + 1] : documentHeight;
        pages.push_back(PageSlice{tops[i], next - tops[i]});
    }
    return pages;
}

// For height 100 and content 40 the tops are 0, 30 and 60. Content higher than the page gives a
// negative top for 1 and 2. Other positions give no value, and the page then stays black.
std::optional<int32_t> PageContentTop(int32_t position, int32_t pageHeight, int32_t contentHeight) {
    switch (position) {
        case 0:
            return 0;
        case 1:
            return (pageHeight - contentHeight) / 2;
        case 2:
            return pageHeight - contentHeight;
        default:
            return std::nullopt;
    }
}

namespace {

std::vector<LineExtent> DocumentLines(QTextDocument& document) {
    std::vector<LineExtent> lines;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QTextLayout* textLayout = block.layout();
        if (!textLayout) continue;
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            // A line's y counts from its block, so the block's top is added. Rounding outwards
            // keeps fractional edges inside the extent.
            const qreal top = blockRect.top() + line.y();
            lines.push_back(LineExtent{static_cast<int32_t>(std::floor(top)),
                                       static_cast<int32_t>(std::ceil(top + line.height()))});
        }
    }
    // Document order need not be vertical order, for instance with table cells side by side, and
    // the slicing needs ascending tops.
    std::sort(lines.begin(), lines.end(),
              [](const LineExtent& a, const LineExtent& b) { return a.top < b.top; });
    return lines;
}

}  // namespace

void WritePagePack(Out_docfileInfo& info, QTextDocument& document) {
    const PageSize layout = LayoutSize(InnerSize(info.w, info.h, info.borderwidth), info.Rotate);
    if (layout.width <= 0 || layout.height <= 0)
        throw std::invalid_argument("document area has no inner size");

    // Must precede the measuring below, since the width decides where lines wrap.
    document.setTextWidth(layout.width);
    const auto documentHeight = static_cast<int32_t>(std::ceil(document.size().height()));
    const std::vector<LineExtent> lines = DocumentLines(document);
    std::vector<PageSlice> pages = SliceDocumentPages(lines, layout.height, documentHeight);
    if (pages.size() == 1) pages.front().contentHeight = documentHeight;
    info.pagecount = static_cast<int64_t>(pages.size());

    PagePackWriter writer(info.outfile);
    // Declared after the writer it refers to, so it is destroyed first.
    PageEncodePool pool(writer);
    for (const PageSlice& page : pages) {
        // A fresh picture for every page: the encoding job keeps it.
        QImage bitmap(layout.width, layout.height, QImage::Format_RGB32);
        bitmap.fill(Qt::black);
        if (const auto top = PageContentTop(info.position, layout.height, page.contentHeight)) {
            QPainter painter(&bitmap);
            // Moves the slice's first line to the chosen top: a slice starting at 40 with top 0 is
            // shifted by -40. The rectangle below is in document coordinates and limits drawing to
            // this slice.
            painter.translate(0, *top - page.top);
            document.drawContents(&painter, QRectF(0, page.top, layout.width, page.contentHeight));
        }
        // The painter's scope has ended, so nothing still paints on the bitmap when it moves into
        // the job.
        pool.Submit([bitmap = std::move(bitmap)] { return EncodePngRgba(BitmapToPng(bitmap)); });
    }
    pool.Drain();
    writer.Finish(TinerFile_head{0, layout.width, layout.height, info.borderwidth, info.Rotate, 0, 0});
}

}  // namespace kav::foundation
