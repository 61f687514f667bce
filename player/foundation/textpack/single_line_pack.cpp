/*
 * Renders a text as one long line, or as one tall column, in a colour picture and a mask picture,
 * and cuts both into page-sized slices for a page pack. Both layout functions work out the inner
 * page size, lay the two documents out at the final size, draw them and hand the slices to the
 * pack writer. Wrapping must be switched off before a long line is measured, since it decides
 * where the pieces break. The places in both pictures come from the colour layout, so mask and
 * colour stay in register.
 */
#include "player/foundation/textpack/single_line_pack.h"

#include <QPainter>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "player/foundation/pagepack/page_geometry.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/textpack/masked_pages.h"
#include "player/foundation/textpack/rich_doc_pack.h"

namespace kav::foundation {

namespace {

// Size left after taking off the border and applying the rotation. Rejecting zero or less here
// keeps the later divisions by page width and height away from zero.
PageSize InnerLayout(const Out_innertxtfileInfo& info) {
    const PageSize size = LayoutSize(InnerSize(info.w, info.h, info.borderwidth), info.Rotate);
    if (size.width <= 0 || size.height <= 0) throw std::invalid_argument("element has no inner size");
    return size;
}

// Lengths are summed in 64 bits and narrowed here, so a text too long for a 32-bit picture size
// raises an error instead of wrapping to a wrong width.
int32_t ToPixels(int64_t length) {
    if (length > 0x7FFFFFFF) throw std::length_error("text line too long to render");
    return static_cast<int32_t>(length);
}

// Where each page of a one-line layout is drawn along the line, and at which height.
struct LinePlacement {
    int32_t x = 0;
    int32_t top = 0;
};

// Draws the pages of both layouts onto a long rendering of `size`, cleared with the page colour,
// each page at the place `place` gives it and at most `height` rows high. `shift` moves everything
// along the line; `clipLength` (when positive) keeps only that many columns from `shift` on.
QImage DrawLine(const RichDocument& doc, const RichLayout& layout, QSize size, int32_t height,
                const std::function<std::optional<LinePlacement>(size_t)>& place, bool fromFirstPiece,
                int32_t shift, int32_t clipLength) {
    QImage line(size, QImage::Format_RGB32);
    line.fill(doc.pageColor());
    QPainter painter(&line);
    // With shift 104 and length 280 only columns 104 to 383 can be painted, and the padding before
    // them keeps the page colour.
    if (clipLength > 0) painter.setClipRect(QRect(shift, 0, clipLength, size.height()));
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        if (const auto at = place(p))
            DrawPage(doc, layout, p, painter, QPoint(shift + at->x, at->top), height, fromFirstPiece);
    }
    return line;
}

void WriteSlices(Out_innertxtfileInfo& info, const TinerFile_head& head, QSize pageSize, const QImage& colour,
                 const QImage& mask, bool alongWidth, bool lastFirst) {
    const int32_t count = head.Count;
    info.pagecount = count;
    WriteMaskedPagePack(info.outfile, head, pageSize, count, [&](int32_t r, QImage& c, QImage& m) {
        // Page numbers start at 1. With 3 pages and the last slice first, page 1 takes slice 3 - 1
        // = 2 and page 3 takes slice 0; otherwise page 1 takes slice 0.
        const int32_t slice = lastFirst ? count - r : r - 1;
        const QPoint origin =
            alongWidth ? QPoint(slice * pageSize.width(), 0) : QPoint(0, slice * pageSize.height());
        CopySlice(colour, origin, c);
        CopySlice(mask, origin, m);
    });
}

}  // namespace

SingleLineMeasure MeasureSingleLineReport(RichDocument& report, int32_t pw, int32_t ph) {
    const RichLayout layout = FormatReportPages(report, pw, ph);
    if (layout.DrawItems.empty()) return SingleLineMeasure{0, ph, pw};
    SingleLineMeasure m{layout.TotalPieceWidth(), layout.TallestPiece(), 0};
    if (m.L == 0) {
        m.L = pw;
        m.R = pw;
    } else {
        // With pw 128, L 280 gives 2 * 128 + 128 = 384, while 256 is a multiple already and stays.
        // Callers rely on this when they divide R by the page width to get the page count.
        m.R = m.L % pw == 0 ? m.L : (m.L / pw) * pw + pw;
    }
    return m;
}

void LayoutHorizontalLinePack(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask) {
    const PageSize page = InnerLayout(info);
    const QSize pageSize(page.width, page.height);
    if (info.runstyle >= 0 && info.runstyle <= 2) {
        // Without this a paragraph wider than the page would break into several pieces when it is
        // measured.
        SetParagraphsNoWrap(colour);
        SetParagraphsNoWrap(mask);
        const SingleLineMeasure m = MeasureSingleLineReport(colour, page.width, page.height);
        const int32_t R = ToPixels(m.R);
        const int32_t L = ToPixels(m.L);
        const RichLayout colourLayout = FormatReportPages(colour, R, kOneLinePerPage);
        const RichLayout maskLayout = FormatReportPages(mask, R, kOneLinePerPage);
        auto place = [&](size_t p) -> std::optional<LinePlacement> {
            // The mask is drawn with this function too, and its layout may have more pages than
            // the colour layout the places come from; such extra pages are skipped.
            if (p >= colourLayout.pages.size()) return std::nullopt;
            const auto top = AlignedTop(info.position, page.height, colourLayout.pages[p].contentHeight);
            if (!top) return std::nullopt;
            return LinePlacement{static_cast<int32_t>(colourLayout.PieceWidthBefore(p)), *top};
        };
        const bool right = info.runstyle == 1;
        // Moving right, the padding goes before the text: R 384 and L 280 shift the line by 104,
        // so it ends at the right edge of the last slice.
        const int32_t shift = right ? R - L : 0;
        const int32_t clip = right ? L : 0;
        const QSize size(R, page.height);
        const QImage c = DrawLine(colour, colourLayout, size, page.height, place, true, shift, clip);
        const QImage k = DrawLine(mask, maskLayout, size, page.height, place, true, shift, clip);
        const TinerFile_head head{R / page.width, page.width, page.height, info.borderwidth, info.Rotate,
                                  info.runstyle,  L};
        WriteSlices(info, head, pageSize, c, k, true, right);
        return;
    }
    const RichLayout colourLayout = FormatReportPages(colour, page.width, kOneTallPage);
    const RichLayout maskLayout = FormatReportPages(mask, page.width, kOneTallPage);
    const int32_t E = colourLayout.EndAt;
    // At least one page is written, even for a height of zero. E 100 in pages 40 high needs 3
    // pages, a column of 120 rows, and the text starts at row 20 to end at the bottom.
    const auto count = static_cast<int32_t>(std::max<int64_t>(1, CeilDiv(E, page.height)));
    const QSize size(page.width, count * page.height);
    const int32_t top = count * page.height - E;
    auto place = [&](size_t) -> std::optional<LinePlacement> { return LinePlacement{0, top}; };
    const QImage c = DrawLine(colour, colourLayout, size, E, place, false, 0, 0);
    const QImage k = DrawLine(mask, maskLayout, size, E, place, false, 0, 0);
    const TinerFile_head head{count, page.width, page.height, info.borderwidth, info.Rotate, 0, E};
    WriteSlices(info, head, pageSize, c, k, false, info.runstyle == 3);
}

void LayoutVerticalLinePack(Out_innertxtfileInfo& info, RichDocument& colour, RichDocument& mask) {
    const PageSize page = InnerLayout(info);
    // Lines run along the inner height; the line's thickness lies across the inner width.
    const int32_t W = page.width;
    const int32_t H = page.height;
    const bool paged = info.runstyle < 25;
    SetVerticalFontVariants(colour);
    SetVerticalFontVariants(mask);
    SingleLineMeasure m;
    int32_t R = 0;
    int32_t realwh = 0;
    RichLayout colourLayout;
    RichLayout maskLayout;
    if (paged) {
        const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // Position sets the alignment along the line; a value outside 0 to 2 leaves the paragraphs
        // as they are.
        if (info.position >= 0 && info.position <= 2) {
            SetParagraphAlignment(colour, alignments[info.position]);
            SetParagraphAlignment(mask, alignments[info.position]);
        }
        m = MeasureSingleLineReport(colour, H, W);
        // Wrapping is not switched off on this path, so a long paragraph may break at H, and each
        // resulting line becomes a page of its own.
        colourLayout = FormatReportPages(colour, H, kOneLinePerPage);
        maskLayout = FormatReportPages(mask, H, kOneLinePerPage);
        // Widened before multiplying, so that ToPixels sees the true product. Three lines with H
        // 128 give 384.
        R = ToPixels(static_cast<int64_t>(colourLayout.pages.size()) * H);
        realwh = R;
    } else {
        SetParagraphsNoWrap(colour);
        SetParagraphsNoWrap(mask);
        m = MeasureSingleLineReport(colour, H, W);
        R = ToPixels(m.R);
        realwh = ToPixels(m.L);
        colourLayout = FormatReportPages(colour, R, kOneLinePerPage);
        maskLayout = FormatReportPages(mask, R, kOneLinePerPage);
    }
    auto place = [&](size_t p) -> std::optional<LinePlacement> {
        if (p >= colourLayout.pages.size()) return std::nullopt;
        // Paged lines start at multiples of H, so each begins at the edge of its own slice; in one
        // long line a piece starts where the widths before it end.
        const int32_t x =
            paged ? static_cast<int32_t>(p) * H : static_cast<int32_t>(colourLayout.PieceWidthBefore(p));
        // Centred across the line: content 20 high in a W of 40 starts at row 10.
        return LinePlacement{x, (W - colourLayout.pages[p].contentHeight) / 2};
    };
    const bool endFirst = info.runstyle == 26;
    // As for a horizontal line moving right, the padding R - L goes in front and the slices are
    // written from the end.
    const int32_t shift = endFirst ? R - ToPixels(m.L) : 0;
    const int32_t clip = endFirst ? ToPixels(m.L) : 0;
    const QSize size(R, W);
    const QImage c = DrawLine(colour, colourLayout, size, W, place, !paged, shift, clip);
    const QImage k = DrawLine(mask, maskLayout, size, W, place, !paged, shift, clip);
    const TinerFile_head head{R / H, W, H, info.borderwidth, info.Rotate, 0, realwh};
    WriteSlices(info, head, QSize(H, W), c, k, true, endFirst);
}

}  // namespace kav::foundation
