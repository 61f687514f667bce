/*
 * Checks the page renderer on small documents built in memory: page size, transparency, vertical
 * centring and page lookup. Most checks read the alpha of the finished picture, since that is
 * where the content and mask renderings meet. Glyph positions depend on the installed font, so
 * they are compared with tolerances rather than exact rows.
 */
#include "player/editors/textpreview/text_page_render.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_layout.h"

namespace kav::editors::textpreview {
namespace {

using kav::foundation::RichDocument;

// The size is set in pixels, not points, so the line height does not follow the screen's
// resolution.
QTextCharFormat Text(QColor colour, int pixels = 12) {
    QTextCharFormat format;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    format.setFont(font);
    format.setForeground(colour);
    return format;
}

// Rows [first, last] that hold an opaque pixel; {-1, -1} for none.
std::pair<int, int> OpaqueRows(const QImage& page) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qAlpha(page.pixel(x, y)) != 0) {
                // first is set once, while last moves down with each opaque pixel found.
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

TEST(TextPageRender, PageSizeIsTheInnerSizeTurnedForQuarterTurns) {
    // A border of 2 takes 4 from each dimension: 100 - 4 = 96 and 40 - 4 = 36.
    EXPECT_EQ(PreviewPageSize(100, 40, 2, 0), QSize(96, 36));
    EXPECT_EQ(PreviewPageSize(100, 40, 2, 2), QSize(36, 96));
    EXPECT_EQ(PreviewPageSize(100, 40, 2, 3), QSize(36, 96));
    // Rotation 1 keeps width and height as they are, unlike 2 and 3.
    EXPECT_EQ(PreviewPageSize(100, 40, 0, 1), QSize(100, 40));
}

TEST(TextPageRender, OneLineIsOpaqueOnlyOnItsGlyphsAndCentred) {
    RichDocument doc;
    QTextCharFormat format = Text(Qt::red);
    format.setBackground(Qt::blue);  // a text background never reaches the screen
    doc.AddParagraph(QStringLiteral("HIH"), format, QTextBlockFormat());
    TextPageRenderer renderer;
    renderer.reloadrvf(doc, 64, 32);
    ASSERT_EQ(renderer.PageCount(), 1);
    const QImage page = renderer.MakePageImage(1, 64, 32);
    ASSERT_EQ(page.size(), QSize(64, 32));
    int opaque = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (qAlpha(pixel) == 0) continue;
            ++opaque;
            // Text is drawn without antialiasing, so a pixel is either fully opaque or fully
            // transparent.
            EXPECT_EQ(qAlpha(pixel), 255);
            EXPECT_EQ(QColor(pixel).rgb() & 0xFFFFFF, 0xFF0000u) << x << "," << y;  // glyph colour only
        }
    EXPECT_GT(opaque, 20);
    // The glyphs sit in the middle: as much room above as below, within the line's leading.
    const auto [first, last] = OpaqueRows(page);
    // 31 is the last row of the page, so 31 - last counts the free rows below the glyphs. With
    // glyphs in rows 10 to 20 that is 11 below against 10 above, a difference of 1.
    EXPECT_LT(std::abs(first - (31 - last)), 6) << first << " " << last;
    EXPECT_GT(first, 4);
}

// Black glyphs have the same colour as the black backdrop, so only the separate mask can tell them
// apart. Alpha derived from the colour picture would lose this text.
TEST(TextPageRender, BlackTextStaysOpaque) {
    RichDocument doc;
    doc.AddParagraph(QStringLiteral("III"), Text(Qt::black), QTextBlockFormat());
    TextPageRenderer renderer;
    renderer.reloadrvf(doc, 64, 32);
    const QImage page = renderer.MakePageImage(1, 64, 32);
    bool blackOpaque = false;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qAlpha(page.pixel(x, y)) == 255 && (page.pixel(x, y) & 0xFFFFFF) == 0) blackOpaque = true;
    EXPECT_TRUE(blackOpaque);
}

TEST(TextPageRender, PagesAreCentredByTheirOwnHeight) {
    RichDocument doc;
    for (int i = 0; i < 5; ++i)
        doc.AddParagraph(QStringLiteral("Line"), Text(Qt::white, 14), QTextBlockFormat());
    TextPageRenderer renderer;
    renderer.reloadrvf(doc, 64, 40);
    // Three pages guarantee that page index 1 has a successor and is not the last, so both
    // branches of ContentHeight are reached below.
    ASSERT_GE(renderer.PageCount(), 3);
    const auto layout = kav::foundation::FormatReportPages(doc, 64, 40);
    ASSERT_EQ(static_cast<int>(layout.pages.size()), renderer.PageCount());
    EXPECT_EQ(TextPageRenderer::ContentHeight(layout, 1), layout.pages[2].StartY - layout.pages[1].StartY);
    const size_t last = layout.pages.size() - 1;
    EXPECT_EQ(TextPageRenderer::ContentHeight(layout, last),
              layout.DocumentHeight - layout.pages[last].StartY);
    // A page number beyond the count shows page 1.
    EXPECT_EQ(renderer.MakePageImage(99, 64, 40), renderer.MakePageImage(1, 64, 40));
    // last is a 0-based index and MakePageImage counts from 1, hence the + 1.
    EXPECT_NE(OpaqueRows(renderer.MakePageImage(static_cast<int>(last) + 1, 64, 40)).first, -1);
}

TEST(TextPageRender, EmptyDocumentIsFullyTransparent) {
    RichDocument doc;
    TextPageRenderer renderer;
    renderer.reloadrvf(doc, 32, 16);
    EXPECT_EQ(OpaqueRows(renderer.MakePageImage(1, 32, 16)).first, -1);
}

}  // namespace
}  // namespace kav::editors::textpreview
