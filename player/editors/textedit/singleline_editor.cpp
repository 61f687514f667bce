/*
 * Renders a one-paragraph text as page pictures for the preview. Refresh and PageBoxChanged call
 * Measure first, which stores the line's length, tallest piece and page count, and then
 * OpenRtfStream, which relies on those values. Rendering works on clones, so the edited document
 * keeps its own styles. A colour strip and a mask strip are laid out alike, the same window is cut
 * from both, and the pair becomes one picture with alpha.
 */
#include "player/editors/textedit/singleline_editor.h"

#include <QPainter>
#include <QTextDocument>
#include <QTransform>

#include <algorithm>

#include "player/editors/textedit/editing_rules.h"
#include "player/foundation/import/text_file_pack.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/textpack/masked_pages.h"

namespace kav::editors::textedit {

using kav::foundation::RichDocument;
using kav::foundation::RichLayout;

namespace {

// Longest strip rendered for the preview; longer lines are previewed up to this length.
constexpr int64_t kMaxStripLength = 1 << 20;

// A page ends where the next one starts, and the last one ends with the document: starts 0 and 30
// with a document height of 50 give 30 and 20.
int32_t ContentHeight(const RichLayout& layout, size_t page) {
    const size_t n = layout.pages.size();
    if (n == 1) return layout.DocumentHeight;
    if (page + 1 < n) return layout.pages[page + 1].StartY - layout.pages[page].StartY;
    return layout.DocumentHeight - layout.pages[page].StartY;
}

}  // namespace

// 250 pixels at 100 per page give 3; an empty line or an unset page length still gives 1, so page
// 1 exists for every input.
int32_t SingleLinePageCount(int64_t lineLength, int32_t pageLength) {
    if (pageLength <= 0 || lineLength <= 0) return 1;
    return static_cast<int32_t>(std::max<int64_t>(1, kav::foundation::CeilDiv(lineLength, pageLength)));
}

// Sizes 7 to 200 pass; anything else, such as "300" or text that is not a number, becomes 10.
int32_t SingleLineEditor::ConfirmedFontSize(const QString& text) const {
    bool ok = false;
    const int32_t size = text.trimmed().toInt(&ok);
    return ok && size >= 7 && size <= 200 ? size : 10;
}

// A loaded file may hold several paragraphs; they are merged because the layout here expects a
// single line.
void SingleLineEditor::AfterLoad() {
    kav::foundation::JoinParagraphs(rich_);
}

void SingleLineEditor::Measure() {
    RichDocument line = rich_.Clone();
    kav::foundation::SetParagraphsNoWrap(line);
    // The lower bound of 1 keeps the layout width positive while the area size is still unset.
    const RichLayout layout =
        kav::foundation::FormatReportPages(line, std::max(PageLength(), 1), kav::foundation::kOneLinePerPage);
    textLength_ = layout.TotalPieceWidth();
    maxshowheight = layout.TallestPiece();
    pageCount_ = SingleLinePageCount(textLength_, PageLength());
}

void SingleLineEditor::Refresh() {
    if (!updateste) return;
    // Qt counts the final paragraph separator as a character, so an empty document shows 0.
    panels_[1] = Tr("Char Count") + QLatin1Char('=') + QString::number(rich_.document().characterCount() - 1);
    Measure();
    panels_[0] = Tr("Page Count") + QLatin1Char('=') + QString::number(pageCount_);
    OpenRtfStream(1);
}

QString SingleLineEditor::PageBoxChanged(const QString& text) {
    if (!updateste) return text;
    const QString trimmed = text.trimmed();
    Measure();
    // Text that is not a number converts to 0 and therefore shows the last page.
    int32_t page = trimmed.isEmpty() ? 1 : trimmed.toInt();
    if (page <= 0) page = pageCount_;  // 0 shows the last page
    if (page > pageCount_) page = 1;
    pageBox_ = QString::number(page);
    OpenRtfStream(page);
    return pageBox_;
}

void SingleLineEditor::OpenRtfStream(int32_t page) {
    const int32_t length = PageLength();
    if (length <= 0 || ed_showwidth <= 0 || ed_showheight <= 0) return;
    panels_[0] = Tr("Page Count") + QLatin1Char('=') + QString::number(pageCount_);
    if (page < 1 || page > pageCount_) {
        page = 1;
        pageBox_ = QStringLiteral("1");
    }
    // Without a measured piece height the area's height stands in, so the strip image is never
    // zero pixels high.
    const int32_t h = maxshowheight > 0 ? maxshowheight : ed_showheight;
    const bool pageTransition = vertical && ed_stunt < kFirstContinuousEffect;

    // Content and mask copies laid out as the strip: one line after another, or for vertical page
    // transitions one wrapped line per page, aligned in the column.
    RichDocument colour = rich_.Clone();
    RichDocument mask = rich_.Clone();
    for (RichDocument* doc : {&colour, &mask}) {
        doc->setPageColor(backgroundcolor);
        kav::foundation::SetNonAntialiased(*doc);
        if (pageTransition) {
            const Qt::Alignment align = ed_align == 0   ? Qt::AlignLeft
                                        : ed_align == 2 ? Qt::AlignRight
                                                        : Qt::AlignHCenter;
            kav::foundation::SetParagraphAlignment(*doc, align);
        } else {
            kav::foundation::SetParagraphsNoWrap(*doc);
        }
        if (vertical) kav::foundation::SetVerticalFontVariants(*doc);
    }
    kav::foundation::PrepareTextMaskStyles(colour, mask);
    const int32_t pageHeight = pageTransition ? h : kav::foundation::kOneLinePerPage;
    const int64_t stripLength = std::min<int64_t>(static_cast<int64_t>(length) * pageCount_, kMaxStripLength);
    auto strip = [&](RichDocument& doc) {
        const RichLayout layout = kav::foundation::FormatReportPages(doc, length, pageHeight);
        QImage image(static_cast<int>(stripLength), h, QImage::Format_RGB32);
        image.fill(backgroundcolor);
        QPainter painter(&image);
        for (size_t p = 0; p < layout.pages.size(); ++p) {
            // Page transitions set the wrapped lines one page length apart; otherwise each piece
            // starts where the widths before it end.
            const int64_t x = pageTransition ? static_cast<int64_t>(p) * length : layout.PieceWidthBefore(p);
            if (x >= stripLength) break;
            const int32_t top = (h - ContentHeight(layout, p)) / 2;
            kav::foundation::DrawPage(doc, layout, p, painter, QPoint(static_cast<int>(x), top), h,
                                      !pageTransition);
        }
        return image;
    };
    // Page 3 at length 100 is cut from x 200. In a vertical 32 by 160 area with a 20-pixel strip,
    // the window is 160 by 20, turns into 20 by 160 and sits at x 6.
    auto area = [&](const QImage& line) {
        QImage window(length, h, QImage::Format_RGB32);
        window.fill(backgroundcolor);
        kav::foundation::CopySlice(line, QPoint((page - 1) * length, 0), window);
        QImage picture(ed_showwidth, ed_showheight, QImage::Format_RGB32);
        picture.fill(backgroundcolor);
        QPainter painter(&picture);
        if (vertical) {
            // A quarter turn clockwise: the line reads downwards, centred across the area.
            painter.drawImage(VerticalColumnLeft(ed_showwidth, h), 0,
                              window.transformed(QTransform().rotate(90)));
        } else {
            painter.drawImage(0, (ed_showheight - h) / 2, window);
        }
        return picture;
    };
    lastPage_ = kav::foundation::BitmapWithMaskToPng(area(strip(colour)), area(strip(mask)), false);
    Send(lastPage_);
}

}  // namespace kav::editors::textedit
