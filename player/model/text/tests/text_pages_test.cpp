/*
 * Tests the helper functions beneath the text element on inputs small enough to work out by hand.
 * A recording drawer takes the place of the real page drawer and returns its arguments as picture
 * size and text. Bitmaps coded by row and column show which source pixel ended up where.
 */
#include "player/model/text/text_pages.h"

#include <gtest/gtest.h>

#include <QTextDocument>
#include <stdexcept>

#include "player/model/text/tests/text_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

TEST(TextPages, InnerSizeExchangesForQuarterTurns) {
    struct Case {
        int W, H, b, rotate;
        QSize inner;
    };
    // With 100 x 50 and border 2 the inner size is 96 x 46, which codes 2 and 3 swap. Code 7 is no
    // known turn, so its sides stay in order.
    const Case cases[] = {{100, 50, 0, 0, {100, 50}},
                          {100, 50, 2, 1, {96, 46}},
                          {100, 50, 2, 2, {46, 96}},
                          {100, 50, 3, 3, {44, 94}},
                          {100, 50, 1, 7, {98, 48}}};
    for (const Case& c : cases)
        EXPECT_EQ(InnerPageSize(c.W, c.H, c.b, c.rotate), c.inner) << c.rotate;
}

TEST(TextPages, FirstDocumentPageDrawsTheLoadedDocumentOrNothing) {
    kav::testing::TempProgramFolder home;
    const auto doc = home / "temp" / "doc.orvf";
    testing::WriteTextDocument(doc, 3);
    // Records what it was given: the size carries the alignment and rotation, the text the document.
    const ReportPageDrawer recorder = [](int32_t W, int32_t H, int32_t b,
                                         kav::foundation::RichDocument& report, int32_t alignment,
                                         int32_t rotation) {
        if (W - 2 * b <= 0) throw std::invalid_argument("no inner size");
        QImage page(W - 2 * b + alignment, H - 2 * b + rotation, QImage::Format_RGB32);
        page.fill(report.pageColor());
        page.setText("document", report.document().toPlainText());
        return page;
    };
    const QImage page = FirstDocumentPage(doc.string(), recorder, 20, 10, 1, 2, 3);
    // Width is 20 - 2 + 2 = 20 and height 10 - 2 + 3 = 11; had alignment and rotation been
    // exchanged, the size would be 21 x 10.
    ASSERT_EQ(page.size(), QSize(20, 11));
    EXPECT_EQ(page.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_TRUE(page.text("document").contains("Line 3 of the text")) << page.text("document").toStdString();
    // Width 2 with border 1 leaves 0, so the recorder throws and a null image must come back
    // instead of the exception.
    EXPECT_TRUE(FirstDocumentPage(doc.string(), recorder, 2, 10, 1, 0, 0).isNull());
}

TEST(TextPages, WindowOutsideTheSourceIsBlack) {
    const QImage source = testing::RowCodedBitmap(10, 10);
    struct Case {
        QRect window;
        QPoint probe;
        QRgb expected;
    };
    // In the window at (8, 8), pixel (1, 1) is the source's last one, (9, 9). Pixel (2, 1) would
    // be column 10 of a source 10 wide, hence black.
    const Case cases[] = {
        {{0, 0, 4, 4}, {3, 3}, qRgb(3, 3, 9)},  {{8, 8, 4, 4}, {1, 1}, qRgb(9, 9, 9)},
        {{8, 8, 4, 4}, {2, 1}, qRgb(0, 0, 0)},  {{8, 8, 4, 4}, {1, 3}, qRgb(0, 0, 0)},
        {{0, 20, 4, 4}, {0, 0}, qRgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const QImage window = BitmapWindow(source, c.window);
        ASSERT_EQ(window.size(), c.window.size());
        EXPECT_EQ(window.pixel(c.probe), c.expected) << c.window.x() << "," << c.window.y();
    }
    EXPECT_EQ(BitmapWindow(QImage(), QRect(0, 0, 3, 2)).pixel(1, 1), qRgb(0, 0, 0));
}

TEST(TextPages, VerticalPageIsTurnedBeforeTheRotation) {
    // A 2 x 1 page, red then green, placed without border in a 1 x 2 element: turned a quarter
    // clockwise, red is on top. With rotation 1 as well (three quarters in all) green is on top.
    QImage page(2, 1, QImage::Format_ARGB32);
    page.setPixel(0, 0, qRgba(255, 0, 0, 255));
    page.setPixel(1, 0, qRgba(0, 255, 0, 255));
    // The turned page is 1 x 2 like the element, so no scaling can mix the two colours.
    const QImage once = testing::DecodedPng(PlacePageImage(page, 1, 2, 0, 0, true));
    EXPECT_EQ(once.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(once.pixel(0, 1), qRgba(0, 255, 0, 255));
    const QImage thrice = testing::DecodedPng(PlacePageImage(page, 1, 2, 0, 1, true));
    EXPECT_EQ(thrice.pixel(0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(thrice.pixel(0, 1), qRgba(255, 0, 0, 255));
}

}  // namespace
}  // namespace kav::model
