/*
 * Checks the page packs made from rich documents by writing them to a temporary folder and reading
 * the head and the pages back. Stacks of solid pictures of known size let page breaks, padding and
 * alignment be stated in exact rows and columns. The cases go from paged and scrolling layouts,
 * text and tables to input that is missing or has no inner area, and to long packs that come out
 * in parts. The last test works without documents and checks how a mask turns into alpha.
 */
#include "player/foundation/textpack/rich_doc_pack.h"

#include <gtest/gtest.h>

#include <QTextTable>

#include <stop_token>

#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/textpack/masked_pages.h"
#include "player/foundation/textpack/tests/pack_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using testing::Block;

// Each block is 60 wide, so the opaque area runs over columns 0 to 59 as long as nothing moves it
// sideways.
std::vector<Block> Lines(int count, int height = 20) {
    return std::vector<Block>(static_cast<size_t>(count), Block{60, height, Qt::red});
}

// Border, rotation and the remaining members keep the defaults of the struct unless a test sets
// them afterwards.
Out_innertxtfileInfo Info(const std::filesystem::path& dir, int32_t w, int32_t h, int32_t runstyle,
                          int32_t position = 0, int32_t style = 0) {
    Out_innertxtfileInfo info;
    info.w = w;
    info.h = h;
    info.style = style;
    info.runstyle = runstyle;
    info.position = position;
    info.outfile = dir / "pack.txfpic";
    return info;
}

// A head lists page count, inner width, inner height, border, rotation, effect and a length. The
// length is the page width for the paged styles and the content height for the scrolling ones:
// five lines of 20 give 100, four give 80 and one gives 20.
TEST(MultiLinePack, PagesAndHeads) {
    struct Case {
        const char* name;
        int lines;
        int32_t w, h, border, rotate, runstyle;
        TinerFile_head head;
        std::vector<std::pair<int, int>> opaqueRows;  // per page
    };
    // Five 20-high lines in 40-high pages fill two pages and leave one line, rows 0 to 19, on the
    // third. Scrolling down, the 120 - 100 = 20 spare rows go above the text and the bottom page
    // comes first, so the gap shows at the top of the last page. The sideways area of 44 x 104
    // with border 2 gives the same 100 x 40 page as 104 x 44 unturned.
    const Case cases[] = {
        {"two lines a page", 5, 104, 44, 2, 0, 0, {3, 100, 40, 2, 0, 0, 100}, {{0, 39}, {0, 39}, {0, 19}}},
        {"sideways", 5, 44, 104, 2, 2, 5, {3, 100, 40, 2, 2, 0, 100}, {{0, 39}, {0, 39}, {0, 19}}},
        {"scroll up", 5, 100, 40, 0, 0, 26, {3, 100, 40, 0, 0, 0, 100}, {{0, 39}, {0, 39}, {0, 19}}},
        {"scroll down: padding above, bottom first",
         5,
         100,
         40,
         0,
         0,
         28,
         {3, 100, 40, 0, 0, 0, 100},
         {{0, 39}, {0, 39}, {20, 39}}},
        {"scroll down, shorter than a page", 1, 100, 40, 0, 0, 28, {1, 100, 40, 0, 0, 0, 20}, {{20, 39}}},
        {"exact multiple", 4, 100, 40, 0, 0, 26, {2, 100, 40, 0, 0, 0, 80}, {{0, 39}, {0, 39}}},
    };
    for (const Case& c : cases) {
        kav::testing::TempDir dir;
        Out_innertxtfileInfo info = Info(dir.path(), c.w, c.h, c.runstyle);
        info.borderwidth = c.border;
        info.Rotate = c.rotate;
        RichDocToPagePack(testing::PictureParagraphs(Lines(c.lines)), info);
        EXPECT_EQ(testing::PackHead(info.outfile), c.head) << c.name;
        EXPECT_EQ(info.pagecount, c.head.Count) << c.name;
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        // Stops the test before the loop below uses the page index on the expected rows.
        ASSERT_EQ(pages.size(), c.opaqueRows.size()) << c.name;
        for (size_t i = 0; i < pages.size(); ++i) {
            ASSERT_EQ(pages[i].size(), QSize(c.head.Width, c.head.Height)) << c.name;
            bool hard = false;
            const QRect box = testing::Opaque(pages[i], &hard);
            // A partly transparent pixel would mean that the edges of the solid pictures were
            // smoothed on the way into the pack.
            EXPECT_TRUE(hard) << c.name;
            EXPECT_EQ(box.top(), c.opaqueRows[i].first) << c.name << " page " << i;
            EXPECT_EQ(box.bottom(), c.opaqueRows[i].second) << c.name << " page " << i;
            EXPECT_EQ(box.left(), 0) << c.name;
            EXPECT_EQ(box.right(), 59) << c.name;
        }
    }
}

// Position 1 puts half the spare rows above the line, (61 - 20) / 2 = 20 with the remainder
// dropped, and position 2 puts 61 - 20 = 41 there. Position 3 draws nothing, which -1 stands for,
// yet a blank page is still written.
TEST(MultiLinePack, PositionPlacesShortPage) {
    // One 20-high line in a 61-high page.
    const std::pair<int32_t, int> cases[] = {{0, 0}, {1, 20}, {2, 41}, {3, -1}};
    for (const auto& [position, top] : cases) {
        kav::testing::TempDir dir;
        Out_innertxtfileInfo info = Info(dir.path(), 100, 61, 1, position);
        RichDocToPagePack(testing::PictureParagraphs(Lines(1)), info);
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        ASSERT_EQ(pages.size(), 1u);
        const QRect box = testing::Opaque(pages[0]);
        if (top < 0) {
            EXPECT_TRUE(box.isEmpty()) << position;
        } else {
            EXPECT_EQ(box.top(), top) << position;
            EXPECT_EQ(box.height(), 20) << position;
        }
    }
}

// Smoothed text would leave pixels of middling alpha or mixed colour. Here a pixel is either fully
// transparent or opaque in the exact text colour.
TEST(MultiLinePack, TextIsOpaqueInItsOwnColour) {
    kav::testing::TempDir dir;
    RichDocument doc;
    QTextCharFormat format;
    format.setFont(testing::DejaVuFont(20));
    format.setForeground(QColor(0, 255, 255));
    format.setBackground(QColor(255, 255, 0));  // highlights become transparent
    doc.AddParagraph("Hello world", format, QTextBlockFormat());
    Out_innertxtfileInfo info = Info(dir.path(), 200, 40, 0);
    RichDocToPagePack(doc, info);
    const std::vector<QImage> pages = testing::PackPages(info.outfile);
    ASSERT_EQ(pages.size(), 1u);
    int opaque = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = pages[0].pixel(x, y);
            ASSERT_TRUE(qAlpha(p) == 0 || qAlpha(p) == 255);
            if (qAlpha(p) == 255) {
                ++opaque;
                EXPECT_EQ(p, qRgba(0, 255, 255, 255)) << x << "," << y;
            }
        }
    // Without a lower bound on the count, a blank page would pass the loop above.
    EXPECT_GT(opaque, 100);
}

// Two rows with columns fixed at 40 and no spacing or padding, so that a pixel column can be tied
// to a cell. Only the first cell gets a background.
RichDocument TableDocument(int columns, QColor cellColour) {
    RichDocument doc;
    QTextCursor cursor(&doc.document());
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setBorderBrush(Qt::darkGray);
    QList<QTextLength> widths;
    for (int i = 0; i < columns; ++i)
        widths.append(QTextLength(QTextLength::FixedLength, 40));
    format.setColumnWidthConstraints(widths);
    QTextTable* table = cursor.insertTable(2, columns, format);
    // The cell's format comes back as a copy, so the new background takes effect only once it is
    // set again.
    QTextCharFormat cell = table->cellAt(0, 0).format();
    cell.setBackground(cellColour);
    table->cellAt(0, 0).setFormat(cell);
    return doc;
}

// Three columns of 40 are centred in 200. Five use up the 200 before borders are counted, and
// three in 124 have at most 4 to spare; both of these start at the left edge.
TEST(MultiLinePack, TablesCentredAcrossWithOpaqueCells) {
    struct Case {
        int columns;
        int32_t width;
        bool centred;
    };
    const Case cases[] = {{3, 200, true}, {5, 200, false}, {3, 124, false}};
    for (const Case& c : cases) {
        kav::testing::TempDir dir;
        RichDocument doc = TableDocument(c.columns, QColor(200, 0, 0));
        // Borders add to the 40 per column, so the expected edge comes from the layout's own
        // measurement.
        const RichLayout layout = FormatReportPages(doc, c.width, 100);
        const int expectedLeft = c.centred ? (c.width - layout.TablesWidth) / 2 : 0;
        Out_innertxtfileInfo info = Info(dir.path(), c.width, 100, 0, 0, 2);
        RichDocToPagePack(doc, info);
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        ASSERT_EQ(pages.size(), 1u);
        const QRect box = testing::Opaque(pages[0]);
        EXPECT_EQ(box.left(), expectedLeft) << c.columns << " " << c.width;
        // A table wider than the page is cut at the page's edge.
        EXPECT_EQ(box.width(), std::min(layout.TablesWidth, c.width)) << c.columns;
        // The coloured first cell is opaque in its colour; the plain cell beside it transparent.
        EXPECT_EQ(pages[0].pixel(expectedLeft + 20, 5), qRgba(200, 0, 0, 255)) << c.columns;
        // 60 to the right of the table's edge lies in the second 40-wide column.
        EXPECT_EQ(testing::AlphaAt(pages[0], expectedLeft + 60, 5), 0) << c.columns;
    }
}

// A missing file is no error for the caller: the pack is written with one page that has no opaque
// pixel.
TEST(MultiLinePack, MissingDocumentGivesOneBlankPage) {
    kav::testing::TempDir dir;
    Out_innertxtfileInfo info = Info(dir.path(), 100, 40, 0);
    RichDocToPagePack(dir.path() / "missing.orvf", info);
    const std::vector<QImage> pages = testing::PackPages(info.outfile);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(testing::Opaque(pages[0]).isEmpty());
}

// The border comes off both sides: 10 - 2 * 5 leaves a width of 0, although 30 rows of height
// remain.
TEST(MultiLinePack, BadAreaIsRejected) {
    kav::testing::TempDir dir;
    Out_innertxtfileInfo info = Info(dir.path(), 10, 40, 0);
    info.borderwidth = 5;
    EXPECT_THROW(RichDocToPagePack(testing::PictureParagraphs(Lines(1)), info), std::invalid_argument);
}

// A long paged document comes out in growing packs: the first pages alone, marked as more to come,
// when the waiter is told; the whole pack, unmarked, at the end, its first pages the same. The layouts
// whose end must be known from the start (scrolling, movements) come out whole before the waiter hears.
TEST(MultiLinePack, LongPagedPackComesOutFirstPagesFirst) {
    struct Case {
        const char* name;
        int32_t runstyle;
        TinerFile_head whenTold;
    };
    // Ten pages of two 20-high lines; first part of two pages.
    const Case cases[] = {
        {"paged, fade", 11, {2, 100, 40, 0, 0, kPackGrowing, 100}},
        {"paged, direct", 1, {2, 100, 40, 0, 0, kPackGrowing, 100}},
        {"scroll up", 26, {10, 100, 40, 0, 0, 0, 400}},
        {"moving left", 25, {10, 100, 40, 0, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        kav::testing::TempDir dir;
        Out_innertxtfileInfo info = Info(dir.path(), 100, 40, c.runstyle);
        int told = 0;
        TinerFile_head headWhenTold;
        std::vector<QImage> pagesWhenTold;
        PackGrowth growth;
        growth.firstPart = 2;
        growth.encodeThreads = 2;
        // Head and pages are read inside the callback, because the file at this path holds the
        // whole pack once the call has returned.
        growth.firstOut = [&] {
            ++told;
            headWhenTold = testing::PackHead(info.outfile);
            pagesWhenTold = testing::PackPages(info.outfile);
        };
        RichDocToPagePack(testing::PictureParagraphs(Lines(20)), info, growth);
        // Told exactly once, also where the first thing to come out is the whole pack.
        EXPECT_EQ(told, 1) << c.name;
        EXPECT_EQ(headWhenTold, c.whenTold) << c.name;
        const TinerFile_head whole = testing::PackHead(info.outfile);
        EXPECT_EQ(whole.Count, 10) << c.name;
        EXPECT_NE(whole.effect, kPackGrowing) << c.name;
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        ASSERT_EQ(pages.size(), 10u) << c.name;
        ASSERT_EQ(pagesWhenTold.size(), static_cast<size_t>(c.whenTold.Count)) << c.name;
        // Page numbers and pictures of the first part stay valid, so a reader that began with it
        // can go on in the whole pack.
        for (size_t i = 0; i < pagesWhenTold.size(); ++i)
            EXPECT_EQ(pagesWhenTold[i], pages[i]) << c.name << " page " << i;
    }
}

// A writer asked to stop gives the pack up: the first pages stay in place, marked as more to come, so
// that the next conversion writes the pack again; the waiter was told.
TEST(MultiLinePack, StoppedGrowingPackLeavesItsFirstPagesMarked) {
    kav::testing::TempDir dir;
    Out_innertxtfileInfo info = Info(dir.path(), 100, 40, 11);
    std::stop_source stop;
    int told = 0;
    PackGrowth growth;
    growth.firstPart = 2;
    growth.stop = stop.get_token();
    // The stop is requested from the callback, so it comes when the first two pages are in place
    // and before the whole pack has taken over from them.
    growth.firstOut = [&] {
        ++told;
        stop.request_stop();
    };
    RichDocToPagePack(testing::PictureParagraphs(Lines(20)), info, growth);
    EXPECT_EQ(told, 1);
    const TinerFile_head head = testing::PackHead(info.outfile);
    // The head counts the pages that are there, not the 10 the document needs.
    EXPECT_EQ(head.Count, 2);
    EXPECT_EQ(head.effect, kPackGrowing);
    EXPECT_EQ(testing::PackPages(info.outfile).size(), 2u);
    // Nothing of the given-up pack is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// Alpha comes from the mask's red channel alone: the second mask pixel has full green and blue but
// no red and turns transparent, and a red of 128 gives alpha 128. The bitmap's colours are kept
// even under alpha 0.
TEST(MaskedPages, AlphaFromMaskRed) {
    QImage bitmap(3, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(10, 20, 30));
    bitmap.setPixel(1, 0, qRgb(40, 50, 60));
    bitmap.setPixel(2, 0, qRgb(70, 80, 90));
    QImage mask(3, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(255, 0, 0));
    mask.setPixel(1, 0, qRgb(0, 255, 255));
    mask.setPixel(2, 0, qRgb(128, 0, 0));
    const QImage png = BitmapWithMaskToPng(bitmap, mask);
    EXPECT_EQ(png.pixel(0, 0), qRgba(10, 20, 30, 255));
    EXPECT_EQ(png.pixel(1, 0), qRgba(40, 50, 60, 0));
    EXPECT_EQ(png.pixel(2, 0), qRgba(70, 80, 90, 128));
    // With the third argument true, the same pixel comes out opaque although its mask red is 0.
    EXPECT_EQ(qAlpha(BitmapWithMaskToPng(bitmap, mask, true).pixel(1, 0)), 255);
    // A mask of another size is refused; this one is a column short.
    EXPECT_THROW(BitmapWithMaskToPng(bitmap, QImage(2, 1, QImage::Format_RGB32)), std::invalid_argument);
}

}  // namespace
}  // namespace kav::foundation
