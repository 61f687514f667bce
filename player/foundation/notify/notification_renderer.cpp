/*
 * Lays notification text out as rich text and paints it into bitmaps, where FStunt 2 selects
 * wrapped pages and other values a single unwrapped line. GetAllBitmap renders the whole text into
 * fbmpstream, while getpngbitmap renders only its beginning into FShowedBmp and hands that to
 * composePng for fpngstream. Both routes take Fheight as the area height and then overwrite it
 * with the measured line height. A caller that renders again in the full area must therefore set
 * the height again first.
 */
#include "player/foundation/notify/notification_renderer.h"

#include <QBuffer>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <stdexcept>

#include "player/foundation/pagepack/page_geometry.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/shared/colors.h"

namespace kav::foundation {

namespace {

// A null image gives an empty array, so a text without anything to draw replaces an earlier strip
// by an empty stream.
QByteArray EncodeBmp(const QImage& image) {
    QByteArray data;
    if (image.isNull()) return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return data;
}

// A size that is not positive gives a null image, which callers test before painting or pass on to
// EncodeBmp.
QImage Blank(int32_t width, int32_t height, QColor colour) {
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TMInfo::TMInfo() = default;

void TMInfo::setnotifi_msg(const tnotification_msg& Value) {
    FScreenNum = Value.p_windowid;
    FLeft = Value.p_left;
    FRight = Value.p_right;
    FBottom = Value.p_bottom;
    FInfoText = QString::fromStdString(Value.p_text);
    FTextFont.colour = ColorFromBgr(Value.p_font_color);
    FTextFont.name = QString::fromStdString(Value.p_font_name);
    FTextFont.size = Value.p_font_size;
    FAlpha = Value.p_font_alpha;
    FTextFont.bold = Value.p_font_style_bold;
    FTextFont.underline = Value.p_font_style_underline;
    FTextFont.italic = Value.p_font_style_italic;
    FBkPicName = Value.p_bk_pic_name;
    FBkShowMode = Value.p_bk_mode;
    FBkPicShowMode = Value.p_bk_pic_style;
    FBkAlpha = Value.p_bk_alpha;
    FBkColor = Value.p_bk_color;
    // The record stores the opposite sense, "transparent". Width and height are left out of the
    // copy: the area size stays as the caller set it.
    FBkground = !Value.p_bk_transparent;
    FStunt = Value.p_run_stunle;
    FSpeed = Value.p_run_speed;
    FInterval = Value.p_run_inteval;
    FTextcharspace = Value.p_font_charspace;
}

RichDocument TMInfo::MakeReport() const {
    RichDocument report;
    QFont font(FTextFont.name);
    // QFont accepts only point sizes above zero, hence the lower bound of 1.
    font.setPointSize(std::max(1, FTextFont.size));
    font.setBold(FTextFont.bold);
    font.setItalic(FTextFont.italic);
    font.setUnderline(FTextFont.underline);
    font.setLetterSpacing(QFont::AbsoluteSpacing, FTextcharspace);
    // Smoothed edges would mix the text colour with black into dark shades. Only pure black lets
    // the background through later, so those shades would stay as a fringe around the letters.
    font.setStyleStrategy(QFont::NoAntialias);
    QTextCharFormat text;
    text.setFont(font);
    text.setForeground(FTextFont.colour);
    QTextBlockFormat paragraph;
    report.document().setDefaultFont(font);
    // The pairs vanish without a space in their place: "ab\r\ncd" becomes "abcd". A lone line feed
    // is kept.
    report.AddParagraph(QString(FInfoText).remove(QStringLiteral("\r\n")), text, paragraph);
    return report;
}

// The report must already be set to no wrapping for the result to be one line; this method does
// not do it. Without draw items the length is 0 and the given width and height come back
// unchanged. Fheight is overwritten in either case.
void TMInfo::calRTFsingalpage(RichDocument& report, int32_t w, int32_t h, int32_t& realw, int32_t& realh,
                              int64_t& nrealw) {
    if (w <= 0) throw std::invalid_argument("notification area has no width");
    const RichLayout layout = FormatReportPages(report, w, h);
    if (layout.DrawItems.empty()) {
        nrealw = 0;
        realw = w;
        realh = h;
    } else {
        nrealw = layout.TotalPieceWidth();
        realh = layout.TallestPiece();
        // Rounds up to whole widths: with w = 100, a length of 250 gives 200 + 100 = 300, while
        // 200 stays 200. The sum is kept in 64 bits so that the limit can be tested before
        // narrowing.
        const int64_t rounded = nrealw % w == 0 ? nrealw : (nrealw / w) * w + w;
        if (rounded > 0x7FFFFFFF) throw std::length_error("notification text too long to render");
        realw = static_cast<int32_t>(rounded);
    }
    Fheight = realh;
}

// Lays the text out twice: first at the area width to learn its length, then at the rounded width
// to paint. The strip is cut to the true length, so 250 pixels of text at width 100 are laid out
// at 300 but painted into a strip 250 wide. With no text the stream ends up empty and bmpHeight is
// the given Height.
void TMInfo::TextToBmphor(int32_t Width, int32_t Height, RichDocument& ARVReport, bool /*upbol*/,
                          int32_t& bmpHeight) {
    int32_t R = 0;
    int32_t lh = 0;
    int64_t L = 0;
    calRTFsingalpage(ARVReport, Width, Height, R, lh, L);
    bmpHeight = lh;
    QImage strip;
    if (L > 0 && lh > 0) {
        const RichLayout layout = FormatReportPages(ARVReport, R, kOneLinePerPage);
        strip = Blank(static_cast<int32_t>(L), lh, ARVReport.pageColor());
        QPainter painter(&strip);
        for (size_t p = 0; p < layout.pages.size(); ++p)
            DrawPage(ARVReport, layout, p, painter, QPoint(static_cast<int>(layout.PieceWidthBefore(p)), 0),
                     lh, true);
    }
    fbmpstream = EncodeBmp(strip);
}

// Height decides where pages break, but the strip is only as high as the tallest piece. Page p
// starts at x = p * Width, so three pages at width 100 give a strip 300 wide with the last one at
// 200.
void TMInfo::TextToBmpnormal(int32_t Width, int32_t Height, RichDocument& ARVReport, int32_t& realh) {
    if (Width <= 0 || Height <= 0) throw std::invalid_argument("notification area has no size");
    const RichLayout layout = FormatReportPages(ARVReport, Width, Height);
    const int32_t lh = layout.TallestPiece();
    realh = lh;
    const auto pages = static_cast<int32_t>(layout.pages.size());
    QImage strip = Blank(pages * Width, lh, Qt::black);
    if (!strip.isNull()) {
        QPainter painter(&strip);
        QImage page = Blank(Width, lh, Qt::black);
        for (int32_t p = 0; p < pages; ++p) {
            // One page bitmap serves all pages; without clearing it the previous page's text would
            // show through.
            page.fill(Qt::black);
            QPainter pagePainter(&page);
            // The line is centred in the strip's own height, so that no part of it is cut off.
            const int32_t c = layout.pages[static_cast<size_t>(p)].contentHeight;
            DrawPage(ARVReport, layout, static_cast<size_t>(p), pagePainter, QPoint(0, (lh - c) / 2), Height);
            // Painting on the page has to be finished before the page is copied into the strip.
            pagePainter.end();
            painter.drawImage(p * Width, 0, page);
        }
    }
    fbmpstream = EncodeBmp(strip);
}

void TMInfo::GetAllBitmap() {
    if (FWidth <= 0) throw std::invalid_argument("notification area has no width");
    RichDocument report = MakeReport();
    int32_t h = 0;
    if (FStunt == 2) {
        // The paged form also throws when the height is not positive; the one-line form passes the
        // height on to the layout.
        TextToBmpnormal(FWidth, Fheight, report, h);
    } else {
        SetParagraphsNoWrap(report);  // measured as one line, so no space is lost at a wrap
        TextToBmphor(FWidth, Fheight, report, true, h);
    }
    Fheight = h;
}

// Returns a bitmap of the full inner size while realh reports only the line height, so the two can
// differ. The report itself is changed to no wrapping and stays so after the call.
QImage TMInfo::RichsingleTextToBmp(int32_t Width, int32_t Height, int32_t fborderwidth, int32_t Rotate,
                                   int32_t fposition, RichDocument& ARVReport, int32_t& realh) {
    const PageSize inner = LayoutSize(InnerSize(Width, Height, fborderwidth), Rotate);
    if (inner.width <= 0 || inner.height <= 0) throw std::invalid_argument("notification area has no size");
    SetParagraphsNoWrap(ARVReport);
    const RichLayout measure = FormatReportPages(ARVReport, inner.width, inner.height);
    const int64_t L = measure.TotalPieceWidth();
    const int32_t lh = measure.TallestPiece();
    realh = lh;
    QImage result = Blank(inner.width, inner.height, ARVReport.pageColor());
    if (L <= 0 || lh <= 0) return result;
    const RichLayout layout = FormatReportPages(ARVReport, inner.width, kOneLinePerPage);
    QPainter painter(&result);
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        const int64_t x = layout.PieceWidthBefore(p);
        // Start positions grow from piece to piece, so the loop can end here. With an inner width
        // of 100 and pieces starting at 0, 90 and 180, the first two are drawn, the second cut by
        // the bitmap's edge.
        if (x >= inner.width) break;  // only the first area width is shown
        if (const auto top = AlignedTop(fposition, inner.height, layout.pages[p].contentHeight))
            DrawPage(ARVReport, layout, p, painter, QPoint(static_cast<int>(x), *top), inner.height, true);
    }
    return result;
}

// The text keeps its wrapping, and the inner height only sets the page break. The bitmap is as
// high as the tallest piece, so here realh and the picture's height agree. A measured height of 0
// gives a null image.
QImage TMInfo::RichTextToBmp(int32_t Width, int32_t Height, int32_t fborderwidth, int32_t Rotate,
                             int32_t fposition, RichDocument& ARVReport, int32_t& realh) {
    const PageSize inner = LayoutSize(InnerSize(Width, Height, fborderwidth), Rotate);
    if (inner.width <= 0 || inner.height <= 0) throw std::invalid_argument("notification area has no size");
    const RichLayout layout = FormatReportPages(ARVReport, inner.width, inner.height);
    const int32_t lh = layout.TallestPiece();
    realh = lh;
    QImage result = Blank(inner.width, lh, Qt::black);
    if (result.isNull()) return result;
    // The first page's content is placed by `fposition` in the bitmap's own height (the line
    // height), so that no part of it is cut off.
    if (const auto top = AlignedTop(fposition, lh, layout.pages.front().contentHeight)) {
        QPainter painter(&result);
        DrawPage(ARVReport, layout, 0, painter, QPoint(0, *top), inner.height);
    }
    return result;
}

QImage TMInfo::ReadtxtToPic(int32_t Width, int32_t Height, int32_t FWidthAsBorder, RichDocument& ARVReport) {
    const int32_t W = Width - 2 * FWidthAsBorder;
    const int32_t H = Height - 2 * FWidthAsBorder;
    if (W <= 0 || H <= 0) throw std::invalid_argument("notification area has no size");
    const RichLayout layout = FormatReportPages(ARVReport, W, H);
    QImage result = Blank(W, H, Qt::black);
    int32_t content = layout.pages.front().contentHeight;
    // For a single page the lower edge of the last draw item is taken as the content height. With
    // several pages the first page's own height is used.
    if (layout.pages.size() == 1 && !layout.DrawItems.empty())
        content = layout.DrawItems.back().top + layout.DrawItems.back().height;
    QPainter painter(&result);
    DrawPage(ARVReport, layout, 0, painter, QPoint(0, (H - content) / 2), H);
    return result;
}

void TMInfo::GetBitmap() {
    // Dropped first, so a render that throws leaves no picture of an earlier text behind.
    FShowedBmp = QImage();
    if (FInfoText.trimmed().isEmpty()) {
        FShowedBmp = Blank(FWidth, Fheight, Qt::black);
        return;
    }
    RichDocument report = MakeReport();
    int32_t lh = 0;
    // Border and rotation are passed as 0 because SetGDIPictureMode gives FBorderWith and FRotate
    // to the composer; applying them here too would count them twice. Position 1 centres the text
    // vertically.
    FShowedBmp = FStunt == 2 ? RichTextToBmp(FWidth, Fheight, 0, 0, 1, report, lh)
                             : RichsingleTextToBmp(FWidth, Fheight, 0, 0, 1, report, lh);
    // For the one-line form the bitmap keeps the old area height, for example 40, while Fheight
    // becomes the line height. Blank text returned earlier and leaves Fheight alone.
    Fheight = lh;
}

void TMInfo::getpngbitmap() {
    // Must come first: it sets both the picture and the Fheight used as the height of the PNG.
    GetBitmap();
    SetGDIPictureMode(FShowedBmp, FWidth, Fheight);
}

void TMInfo::SetGDIPictureMode(const QImage& Filebmp, int32_t BmpWidth, int32_t bmpHeight) {
    // Cleared before the test, so without a composer Textpng is empty instead of holding an
    // earlier result.
    fpngstream.clear();
    if (!composePng) return;
    // FBkShowMode is not handed on: FBkground alone decides whether a background is shown, and an
    // empty picture name selects the colour.
    const NotificationBackground background{FBkground, FBkPicName, FBkPicShowMode, FBkColor, FBkAlpha};
    fpngstream = composePng(Filebmp, BmpWidth, bmpHeight, FBorderWith, FRotate, background);
}

}  // namespace kav::foundation
