/*
 * Checks how a text document becomes a page pack, first through the pure slicing and placing
 * functions and then through whole packs written to a temporary folder. The pack tests share one
 * trick: FillDocument makes paragraphs of known height with a red background, and RedRows finds
 * the red rows in the decoded page. Expected rows therefore follow from simple sums of 10-pixel
 * lines. The last test checks that an area with no inner size throws and leaves no file.
 */
#include "player/foundation/pagepack/document_pages.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// Lines are given as top and bottom, slices as top and height. A page ends at the bottom of the
// last line that fits whole: with height 25 the line ending at 30 does not fit, so the first slice
// is {0, 20} and the next starts at 20. A line taller than the page still gets a slice of its own
// full height, and the last slice runs on to the document height, which takes in a bottom margin.
TEST(DocumentPages, SlicesAtLineBoundaries) {
    struct Case {
        const char* name;
        std::vector<LineExtent> lines;
        int32_t pageHeight;
        int32_t documentHeight;
        std::vector<PageSlice> pages;
    };
    const std::vector<LineExtent> five{{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 50}};
    const Case cases[] = {
        {"fits one page", five, 50, 50, {{0, 50}}},
        {"two lines per page", five, 25, 50, {{0, 20}, {20, 20}, {40, 10}}},
        {"a line per page", five, 10, 50, {{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}}},
        {"line taller than a page", {{0, 40}, {40, 45}}, 25, 45, {{0, 40}, {40, 5}}},
        {"no lines", {}, 25, 8, {{0, 8}}},
        {"margin below the last line", {{4, 14}, {14, 24}}, 20, 28, {{0, 14}, {14, 14}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliceDocumentPages(c.lines, c.pageHeight, c.documentHeight), c.pages) << c.name;
}

// Position 0 is the top, 1 the middle and 2 the bottom; other values give no top at all. Half
// pixels round down, as in (100 - 41) / 2 = 29, and content taller than the page starts above it:
// (100 - 120) / 2 = -10.
TEST(DocumentPages, ContentTopByPosition) {
    struct Case {
        int32_t position, pageHeight, contentHeight;
        std::optional<int32_t> top;
    };
    const Case cases[] = {
        {0, 100, 40, 0},    {1, 100, 40, 30}, {1, 100, 41, 29},           {2, 100, 40, 60},
        {1, 100, 120, -10}, {2, 100, 100, 0}, {3, 100, 40, std::nullopt}, {-1, 100, 40, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(PageContentTop(c.position, c.pageHeight, c.contentHeight), c.top)
            << c.position << " " << c.contentHeight;
}

// A document of `blocks` paragraphs of 10-pixel red blocks on black, no margins.
void FillDocument(QTextDocument& document, int blocks) {
    // With no margin and fixed line heights, n paragraphs are exactly 10 * n pixels high whatever
    // font is found.
    document.setDocumentMargin(0);
    QFont font("DejaVu Sans");
    font.setPixelSize(8);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    format.setBackground(Qt::red);
    format.setLineHeight(10, QTextBlockFormat::FixedHeight);
    for (int i = 0; i < blocks; ++i) {
        // A new document already holds one empty block, so inserting before the first paragraph
        // would add a blank line on top.
        if (i > 0) cursor.insertBlock();
        cursor.setBlockFormat(format);
        cursor.insertText("x");
    }
}

struct RowRange {
    int first = -1;
    int last = -1;
};

// First and last rows of a page that hold red.
RowRange RedRows(const QImage& page) {
    RowRange range;
    for (int y = 0; y < page.height(); ++y) {
        // The last column is enough because the background spans the full width, and it lies clear
        // of the "x" at the left.
        const QRgb pixel = page.pixel(page.width() - 1, y);
        if (qRed(pixel) > 200 && qGreen(pixel) < 50) {
            if (range.first < 0) range.first = y;
            range.last = y;
        }
    }
    // Both ends stay -1 when no red was found, which the tests use to expect a page without
    // content.
    return range;
}

TEST(DocumentPages, WritesOnePngPagePerLaidOutPage) {
    kav::testing::TempDir dir;
    QTextDocument document;
    FillDocument(document, 5);
    // Inner 40 x 25: two 10-pixel lines per page, three pages.
    Out_docfileInfo info{44, 29, 2, 0, 0, 0, 0, dir / "doc.wpic", 0};
    WritePagePack(info, document);
    EXPECT_EQ(info.pagecount, 3);
    auto reader = PagePackReader::Open(info.outfile);
    ASSERT_TRUE(reader.has_value());
    // The head holds the inner size: 44 x 29 less a border of 2 on each side is 40 x 25.
    EXPECT_EQ(reader->head(), (TinerFile_head{3, 40, 25, 2, 0, 0, 0}));
    // Qt lays each line's background from a fraction of a pixel below the line's top, so the red
    // may start one row late; what matters is that each page holds only its own lines.
    const RowRange expected[] = {{0, 19}, {0, 19}, {0, 9}};
    for (int page = 1; page <= 3; ++page) {
        const auto bytes = reader->ReadPage(page);
        // Byte 25 of a PNG is the colour type: 8 bytes of signature, 4 of length, 4 of type, 4
        // each of width and height, and 1 of bit depth come before it.
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[25], std::byte{6}) << "RGBA PNG";
        QImage image;
        ASSERT_TRUE(LoadPackPagePng(info.outfile, page, image));
        ASSERT_EQ(image.size(), QSize(40, 25));
        // Row 24 lies below the red on all three pages, so this shows that the background is
        // opaque too.
        EXPECT_EQ(qAlpha(image.pixel(0, 24)), 255);
        const RowRange rows = RedRows(image);
        // Together with the next check this allows the red to start at the expected row or one
        // below it.
        EXPECT_LE(rows.first - expected[page - 1].first, 1) << page;
        EXPECT_GE(rows.first, expected[page - 1].first) << page;
        EXPECT_EQ(rows.last, expected[page - 1].last) << page;
    }
}

TEST(DocumentPages, PlacesShortContentByPosition) {
    struct Case {
        int32_t position;
        RowRange rows;  // of one 30-pixel content on a 41-pixel page
    };
    // Content rows 0..29 (the first may stay black, see above); the bottom placement touches row 40.
    const Case cases[] = {{0, {0, 29}}, {1, {5, 34}}, {2, {11, 40}}, {5, {-1, -1}}};
    kav::testing::TempDir dir;
    for (const Case& c : cases) {
        QTextDocument document;
        FillDocument(document, 3);
        Out_docfileInfo info{20, 41, 0, 0, c.position, 0, 0, dir / "pos.wpic", 0};
        WritePagePack(info, document);
        ASSERT_EQ(info.pagecount, 1);
        QImage page;
        ASSERT_TRUE(LoadPackPagePng(info.outfile, 1, page));
        const RowRange rows = RedRows(page);
        EXPECT_GE(rows.first, c.rows.first) << c.position;
        // The one-row allowance is dropped for the empty case, so there the first row must be
        // exactly -1.
        EXPECT_LE(rows.first, c.rows.first + (c.rows.first < 0 ? 0 : 1)) << c.position;
        EXPECT_EQ(rows.last, c.rows.last) << c.position;
    }
}

TEST(DocumentPages, SidewaysRotationLaysOutAlongTheInnerHeight) {
    kav::testing::TempDir dir;
    QTextDocument document;
    FillDocument(document, 4);
    // Inner 25 x 60, rotation 2: pages are 60 wide and 25 high.
    Out_docfileInfo info{25, 60, 0, 2, 0, 0, 26, dir / "side.wpic", 0};
    // Four lines make 40 pixels and a 25-high page takes two, hence two pages. Paged along the
    // height of 60, they would all fit on one.
    WritePagePack(info, document);
    EXPECT_EQ(info.pagecount, 2);
    TinerFile_head head;
    ASSERT_TRUE(ReadPagePackInfo(info.outfile, head));
    // The head keeps the area's upright 25 x 60, while the stored page image is 60 x 25.
    EXPECT_EQ(head.Width, 25);
    EXPECT_EQ(head.Height, 60);
    QImage page;
    ASSERT_TRUE(LoadPackPagePng(info.outfile, 2, page));
    EXPECT_EQ(page.size(), QSize(60, 25));
}

TEST(DocumentPages, AreaWithoutInnerSizeIsRefused) {
    kav::testing::TempDir dir;
    QTextDocument document;
    FillDocument(document, 1);
    // A width of 4 less a border of 2 on each side leaves nothing to draw on.
    Out_docfileInfo info{4, 40, 2, 0, 0, 0, 0, dir / "none.wpic", 0};
    EXPECT_THROW(WritePagePack(info, document), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(info.outfile));
}

}  // namespace
}  // namespace kav::foundation
