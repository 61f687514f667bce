/*
 * Turns a rich document into a pack of PNG pages with transparency. The document is cloned into a
 * colour copy and a mask copy, both are laid out and drawn at the same offsets, and
 * WriteMaskedPagePack takes each pixel's alpha from the red of the mask. The style picks
 * multi-line or single-line layout, and for multi-line the run style picks separate pages or one
 * tall column cut into slices. The copies must be prepared before layout, because the layouts are
 * made from their styles.
 */
#include "player/foundation/textpack/rich_doc_pack.h"

#include <QPainter>

#include <algorithm>
#include <stdexcept>

#include "player/foundation/pagepack/page_geometry.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/textpack/masked_pages.h"
#include "player/foundation/textpack/single_line_pack.h"

namespace kav::foundation {

namespace {

PageSize InnerLayout(const Out_innertxtfileInfo& info) {
    const PageSize size = LayoutSize(InnerSize(info.w, info.h, info.borderwidth), info.Rotate);
    if (size.width <= 0 || size.height <= 0) throw std::invalid_argument("element has no inner size");
    return size;
}

// Draws page 1 of a one-tall-page layout onto a rendering of the whole column.
QImage DrawColumn(const RichDocument& doc, const RichLayout& layout, QSize size, int32_t top) {
    QImage column(size, QImage::Format_RGB32);
    // Black in the mask becomes alpha 0, so whatever the document does not cover stays
    // transparent.
    column.fill(Qt::black);
    QPainter painter(&column);
    DrawPage(doc, layout, 0, painter, QPoint(0, top), layout.EndAt);
    return column;
}

// Draws the whole text once as a column and cuts it into pages. With a text height E of 250 and
// pages 100 high there are 3 pages and a column of 300. Scrolling down shifts the text by 50, so
// the blank rest lies at the top of the column, and page 1 is the bottom slice.
void LayoutScrollingColumn(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask,
                           PageSize page) {
    const RichLayout colourLayout = FormatReportPages(colour, page.width, kOneTallPage);
    const RichLayout maskLayout = FormatReportPages(mask, page.width, kOneTallPage);
    const int32_t E = colourLayout.EndAt;
    // A document without height still gets one (blank) page: a pack cannot be empty.
    const auto count = static_cast<int32_t>(std::max<int64_t>(1, CeilDiv(E, page.height)));
    const bool down = info.runstyle == kRunScrollDown;
    const int32_t shift = down ? count * page.height - E : 0;
    const QSize columnSize(page.width, count * page.height);
    // Both columns use the size and shift found from the colour layout, so that mask and colour
    // match pixel for pixel.
    const QImage colourColumn = DrawColumn(colour, colourLayout, columnSize, shift);
    const QImage maskColumn = DrawColumn(mask, maskLayout, columnSize, shift);
    info.pagecount = count;
    const TinerFile_head head{count, page.width, page.height, info.borderwidth, info.Rotate, 0, E};
    WriteMaskedPagePack(info.outfile, head, QSize(page.width, page.height), count,
                        [&](int32_t r, QImage& c, QImage& m) {
                            // For 3 pages scrolling down, r = 1, 2, 3 takes slices 2, 1, 0;
                            // scrolling up takes 0, 1, 2.
                            const int32_t slice = down ? count - r : r - 1;
                            CopySlice(colourColumn, QPoint(0, slice * page.height), c);
                            CopySlice(maskColumn, QPoint(0, slice * page.height), m);
                        });
}

// Pages are drawn one by one as the writer asks for them, on the calling thread. The layouts are
// captured by reference, which holds because WriteMaskedPagePack ends its encoding jobs before it
// returns.
void LayoutPages(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask, PageSize page,
                 const PackGrowth& growth) {
    const RichLayout colourLayout = FormatReportPages(colour, page.width, page.height);
    const RichLayout maskLayout = FormatReportPages(mask, page.width, page.height);
    const auto count = static_cast<int32_t>(colourLayout.pages.size());
    const bool table = info.style == 2;
    const int32_t left =
        table && colourLayout.TablesWidth < page.width ? (page.width - colourLayout.TablesWidth) / 2 : 0;
    info.pagecount = count;
    const TinerFile_head head{count, page.width, page.height, info.borderwidth, info.Rotate, 0, page.width};
    WriteMaskedPagePack(
        info.outfile, head, QSize(page.width, page.height), count,
        [&](int32_t r, QImage& c, QImage& m) {
            const RichPage& p = colourLayout.pages[static_cast<size_t>(r - 1)];
            // For a table the height runs from this page's start to the end of the document, so it
            // also counts the pages that follow; text uses the page's own height.
            const int32_t content = table ? colourLayout.DocumentHeight - p.StartY2 + 1 : p.contentHeight;
            const auto top = AlignedTop(info.position, page.height, content);
            // Both pictures stay black, which makes the page fully transparent.
            if (!top) return;
            QPainter cp(&c);
            DrawPage(colour, colourLayout, static_cast<size_t>(r - 1), cp, QPoint(left, *top), page.height);
            // The colour layout sets the page count. A page the mask layout does not reach keeps a
            // black mask and comes out transparent.
            if (static_cast<size_t>(r - 1) < maskLayout.pages.size()) {
                QPainter mp(&m);
                DrawPage(mask, maskLayout, static_cast<size_t>(r - 1), mp, QPoint(left, *top), page.height);
            }
        },
        growth);
}

}  // namespace

void LayoutMultiLinePack(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask,
                         const PackGrowth& growth) {
    const PageSize page = InnerLayout(info);
    // The scroll codes 26 and 28 lie above kFirstMovementStunt, so they have to be tested first.
    // After that 24 is written with growth, while 25 and 27 are written whole.
    if (info.runstyle == kRunScrollUp || info.runstyle == kRunScrollDown) {
        LayoutScrollingColumn(info, colour, mask, page);
    } else if (info.runstyle < kFirstMovementStunt) {
        // Pages that come in through transitions may start while the later ones are written.
        LayoutPages(info, colour, mask, page, growth);
    } else {
        // A continuous movement runs its pages as one band, whose end it must know from the start.
        LayoutPages(info, colour, mask, page, {});
    }
}

void RichDocToPagePack(const RichDocument& document, Out_innertxtfileInfo& info, const PackGrowth& growth) {
    // Told at the end at the latest, whichever layout wrote the pack.
    const TellFirstOutAtEnd told(growth);
    // Called only for its exception, so that an element without inner size fails before any
    // copying or layout, whichever style it has.
    InnerLayout(info);
    // Preparing the styles changes the documents, so it works on clones and the caller's document
    // stays as it was.
    RichDocument colour = document.Clone();
    RichDocument mask = document.Clone();
    colour.setPageColor(Qt::black);
    mask.setPageColor(Qt::black);
    // Smoothed glyph edges would give in-between reds in the mask and so half-transparent pixels.
    SetNonAntialiased(colour);
    SetNonAntialiased(mask);
    if (info.style == 2) {
        PrepareTableMaskStyles(colour, mask);
        PrepareTableMaskCells(mask);
    } else {
        PrepareTextMaskStyles(colour, mask);
    }
    // Styles other than 0 and 2 go to a single-line layout, which takes no growth; the waiter is
    // then told when `told` is destroyed.
    if (info.style == 0 || info.style == 2)
        LayoutMultiLinePack(info, colour, mask, growth);
    else if (info.vertical)
        LayoutVerticalLinePack(info, colour, mask);
    else
        LayoutHorizontalLinePack(info, colour, mask);
}

void RichDocToPagePack(const std::filesystem::path& documentFile, Out_innertxtfileInfo& info) {
    // A default PackGrowth has firstPart 0 and no callback, so the pack is put in place only when
    // whole.
    RichDocToPagePack(documentFile, info, PackGrowth{});
}

void RichDocToPagePack(const std::filesystem::path& documentFile, Out_innertxtfileInfo& info,
                       const PackGrowth& growth) {
    RichDocument document;
    document.LoadHtmlFile(documentFile);
    RichDocToPagePack(document, info, growth);
}

}  // namespace kav::foundation
