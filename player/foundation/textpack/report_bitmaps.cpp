/*
 * Renders a rich document into a single bitmap, either its first page or all its lines side by
 * side in a strip. The public functions reduce the area to its inner size and pass it to FirstPage
 * or Strip, which lay the document out, find the vertical offset and draw. A text file is first
 * decoded and added to the report as paragraphs, then takes the strip path.
 */
#include "player/foundation/textpack/report_bitmaps.h"

#include <QFile>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <stdexcept>

#include "player/foundation/pagepack/page_geometry.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/textpack/text_file_decoding.h"

namespace kav::foundation {

namespace {

// An area of 100 x 50 with border 5 gives 90 x 40, or 40 x 90 for rotation 2 or 3. Throwing here
// keeps empty sizes away from the layout and the image.
PageSize Inner(int32_t W, int32_t H, int32_t b, int32_t rotation) {
    const PageSize size = LayoutSize(InnerSize(W, H, b), rotation);
    if (size.width <= 0 || size.height <= 0) throw std::invalid_argument("area has no inner size");
    return size;
}

QImage FirstPage(PageSize inner, RichDocument& report, int32_t alignment, bool table) {
    const RichLayout layout = FormatReportPages(report, inner.width, inner.height);
    QImage page(inner.width, inner.height, QImage::Format_RGB32);
    page.fill(Qt::black);
    const RichPage& first = layout.pages.front();
    const int32_t content = table ? layout.DocumentHeight - first.StartY2 + 1 : first.contentHeight;
    // A table 300 wide in an inner width of 400 starts at 50; one as wide as the page or wider
    // starts at 0.
    const int32_t left =
        table && layout.TablesWidth < inner.width ? (inner.width - layout.TablesWidth) / 2 : 0;
    // Without an offset, as for an alignment code outside 0 to 2, the page is returned all black.
    if (const auto top = AlignedTop(alignment, inner.height, content)) {
        QPainter painter(&page);
        DrawPage(report, layout, 0, painter, QPoint(left, *top), inner.height);
    }
    return page;
}

QImage Strip(PageSize inner, RichDocument& report, int32_t alignment) {
    // Must come before measuring, since a wrapped paragraph would count as several lines.
    SetParagraphsNoWrap(report);
    const RichLayout measure = FormatReportPages(report, inner.width, inner.height);
    const int64_t S = measure.TotalPieceWidth();
    if (S <= 0) return {};
    // QImage takes an int width, so the 64-bit sum is checked before it is narrowed.
    if (S > 0x7FFFFFFF) throw std::length_error("text line too long to render");
    const RichLayout lines = FormatReportPages(report, inner.width, kOneLinePerPage);
    QImage strip(static_cast<int>(S), inner.height, QImage::Format_RGB32);
    strip.fill(report.pageColor());
    QPainter painter(&strip);
    for (size_t p = 0; p < lines.pages.size(); ++p) {
        // Each line is aligned by its own height, so tall and short lines get different offsets.
        const auto top = AlignedTop(alignment, inner.height, lines.pages[p].contentHeight);
        if (!top) continue;
        DrawPage(report, lines, p, painter, QPoint(static_cast<int>(lines.PieceWidthBefore(p)), *top),
                 inner.height, true);
    }
    return strip;
}

}  // namespace

QImage ReportFirstPageToBitmapEx(int32_t W, int32_t H, int32_t b, RichDocument& report, int32_t alignment,
                                 int32_t rotation) {
    return FirstPage(Inner(W, H, b, rotation), report, alignment, false);
}

QImage TableReportPageToBitmap(int32_t W, int32_t H, int32_t b, RichDocument& report, int32_t alignment,
                               int32_t rotation) {
    return FirstPage(Inner(W, H, b, rotation), report, alignment, true);
}

QImage ReportToStripBitmap(int32_t W, int32_t H, int32_t b, RichDocument& report, int32_t alignment,
                           int32_t rotation) {
    return Strip(Inner(W, H, b, rotation), report, alignment);
}

std::optional<QImage> TextFileToStripBitmap(int32_t W, int32_t H, int32_t b,
                                            const std::filesystem::path& file, RichDocument& report,
                                            const QTextCharFormat& textStyle) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.exists()) return std::nullopt;
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    const DecodedText decoded = DecodeTextBytes(in.readAll());
    for (const QString& line : SplitTextLines(decoded.text))
        report.AddParagraph(line, textStyle, QTextBlockFormat());
    // The size is checked only now, so when it throws the report already holds the added
    // paragraphs. A null image inside the optional means no line width, while nullopt means the
    // file could not be opened.
    return Strip(Inner(W, H, b, 0), report, 1);
}

}  // namespace kav::foundation
