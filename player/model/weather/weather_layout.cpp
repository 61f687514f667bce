/*
 * Turns the weather lines and an optional icon into a rich-text document, then paints it into
 * black images for preview or playback. The three Render functions share one pattern: paginate
 * with FormatReportPages, size a black image from the result, then draw with DrawPage. Each one
 * formats the document itself, so the caller needs no formatting call beforehand.
 */
#include "player/model/weather/weather_layout.h"

#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>

#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"

namespace kav::model {

using kav::foundation::RichDocument;

RichDocument BuildWeatherDocument(const QStringList& paragraphs, const ElementFont& font, QColor textColour,
                                  const QImage& icon, bool singleLine) {
    RichDocument doc;
    doc.setPageColor(Qt::black);
    doc.document().setDocumentMargin(0);
    QTextCharFormat cf;
    cf.setFont(font.ToQFont());
    cf.setForeground(textColour);
    cf.setBackground(Qt::black);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignLeft);
    bf.setTopMargin(0);
    bf.setBottomMargin(0);
    if (!icon.isNull()) {
        // The icon gets an empty paragraph of its own, so the cursor moved to the document's end
        // lands there and the text starts in the paragraph after it.
        doc.AddParagraph(QString(), cf, bf);
        // Painting the icon over black flattens its transparent parts, as RGB888 has no alpha
        // channel.
        QImage onBlack(icon.size(), QImage::Format_RGB888);
        onBlack.fill(Qt::black);
        QPainter(&onBlack).drawImage(0, 0, icon);
        QTextCursor cursor(&doc.document());
        cursor.movePosition(QTextCursor::End);
        RichDocument::InsertImage(cursor, onBlack);
    }
    for (const QString& line : paragraphs)
        doc.AddParagraph(line, cf, bf);
    kav::foundation::SetNonAntialiased(doc);
    if (singleLine) kav::foundation::SetParagraphsNoWrap(doc);
    return doc;
}

namespace {
QImage Black(int w, int h) {
    // A side of zero or less becomes 1, because a QImage with an empty side is null and cannot be
    // painted on.
    QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB888);
    image.fill(Qt::black);
    return image;
}
}  // namespace

WeatherLayout RenderFirstPage(RichDocument& document, int32_t w, int32_t h) {
    const auto layout = kav::foundation::FormatReportPages(document, w, h);
    WeatherLayout result{Black(w, h), static_cast<int32_t>(layout.pages.size()), 0};
    QPainter painter(&result.image);
    kav::foundation::DrawPage(document, layout, 0, painter, {0, 0}, h);
    return result;
}

WeatherLayout RenderPageStack(RichDocument& document, int32_t w, int32_t h, int32_t direction) {
    WeatherLayout result;
    if (direction == 26) {
        const auto layout = kav::foundation::FormatReportPages(document, w, kav::foundation::kOneTallPage);
        const int32_t E = layout.DocumentHeight;
        // Rounds up to whole bands, at least one: E = 250 and h = 100 give P = 3 and a rest of 50.
        const int32_t P = std::max(1, (E + h - 1) / h);
        result.image = Black(w, P * h);
        QPainter painter(&result.image);
        kav::foundation::DrawPage(document, layout, 0, painter, {0, 0}, P * h);
        result.count = P;
        result.rest = P * h - E;
        return result;
    }
    const auto layout = kav::foundation::FormatReportPages(document, w, h);
    const auto P = static_cast<int32_t>(layout.pages.size());
    result.image = Black(w, P * h);
    QPainter painter(&result.image);
    for (int32_t i = 0; i < P; ++i)
        kav::foundation::DrawPage(document, layout, static_cast<size_t>(i), painter, {0, i * h}, h);
    result.count = P;
    return result;
}

WeatherLayout RenderStrip(RichDocument& document, int32_t w, int32_t h) {
    const auto measured = kav::foundation::FormatReportPages(document, w, h);
    const auto S = static_cast<int32_t>(measured.TotalPieceWidth());
    // R is S rounded up to whole windows: S = 250 and w = 100 give R = 300, so count is 3 and rest
    // is 100 + 250 - 300 = 50. Without any text width R is w, which makes count 1 and rest 0.
    const int32_t R = S == 0 ? w : (S + w - 1) / w * w;
    const auto lines = kav::foundation::FormatReportPages(document, w, kav::foundation::kOneLinePerPage);
    QImage strip = Black(R, h);
    {
        QPainter painter(&strip);
        for (size_t i = 0; i < lines.pages.size() && S > 0; ++i) {
            const int32_t x = static_cast<int32_t>(lines.PieceWidthBefore(i));
            const int32_t y = (h - lines.pages[i].contentHeight) / 2;
            kav::foundation::DrawPage(document, lines, i, painter, {x, y}, lines.pages[i].contentHeight,
                                      true);
        }
    }
    WeatherLayout result;
    // The strip was painted R wide; the padding to the right of the last line is cut off here, so
    // the image ends at S.
    result.image = S == 0 ? strip : strip.copy(0, 0, S, h);
    result.count = R / w;
    result.rest = w + S - R;
    return result;
}

}  // namespace kav::model
