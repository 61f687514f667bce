/*
 * Checks how a text is measured, drawn and sliced as one line, both horizontal and vertical. Solid
 * blocks of known width are packed and read back, and the opaque columns of a page are compared
 * with ranges worked out by hand. Blocks of 100, 150 and 30 come back in several tests: they make
 * 280 columns, which in slices of 128 give two full pages and 24 columns on a third. Areas written
 * in braces give the position sixth and the run style seventh, and true at the end asks for
 * vertical text.
 */
#include "player/foundation/textpack/single_line_pack.h"

#include <gtest/gtest.h>

#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/foundation/textpack/tests/pack_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using testing::Block;

// Opaque column ranges expected on each page: {first, last} pairs, empty for a blank page.
struct Span {
    int first, last;
};

// Compares one row of the page with the ranges, column by column. The ranges must lie within the
// page, since they index a vector of its width. A partly transparent pixel counts as not opaque. A
// failed ASSERT leaves just this helper, so the caller's loop goes on.
void ExpectOpaqueColumns(const QImage& page, std::vector<Span> spans, int row, const char* name, int index) {
    std::vector<bool> expected(static_cast<size_t>(page.width()), false);
    for (const Span& s : spans)
        for (int x = s.first; x <= s.last; ++x)
            expected[static_cast<size_t>(x)] = true;
    for (int x = 0; x < page.width(); ++x)
        ASSERT_EQ(testing::AlphaAt(page, x, row) == 255, expected[static_cast<size_t>(x)])
            << name << " page " << index << " column " << x;
}

// The 150-wide block counts in full although pw is 128. Lengths 280 and 257 round up to 3 * 128 =
// 384 and 256 stays; the empty document takes its height from the 50 passed in and one page width
// as R.
TEST(SingleLinePack, MeasuresOneLine) {
    struct Case {
        std::vector<Block> blocks;
        int32_t pw;
        SingleLineMeasure expected;
    };
    const Case cases[] = {
        {{{100, 20, Qt::red}, {150, 24, Qt::green}, {30, 10, Qt::blue}}, 128, {280, 24, 384}},
        {{{256, 20, Qt::red}}, 128, {256, 20, 256}},
        {{{257, 20, Qt::red}}, 128, {257, 20, 384}},
        {{}, 128, {0, 50, 128}},
    };
    for (const Case& c : cases) {
        RichDocument doc = testing::PictureParagraphs(c.blocks);
        EXPECT_EQ(MeasureSingleLineReport(doc, c.pw, 50), c.expected) << c.blocks.size() << " " << c.pw;
    }
}

TEST(SingleLinePack, HorizontalSlices) {
    const std::vector<Block> three{{100, 20, Qt::red}, {150, 20, Qt::green}, {30, 20, Qt::blue}};
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        int32_t runstyle;
        int32_t position;
        int32_t realwh;
        std::vector<std::vector<Span>> pages;
    };
    // Moving right, the line starts at 384 - 280 = 104 and the right end is written first, so the
    // last page holds the beginning, in columns 104 to 127. With 257 the start is 384 - 257 = 127,
    // which leaves a single column there. Position 3 still gives three pages and the full length
    // in the head.
    const Case cases[] = {
        {"three paragraphs on one line", three, 0, 1, 280, {{{0, 127}}, {{0, 127}}, {{0, 23}}}},
        {"direct show", three, 2, 0, 280, {{{0, 127}}, {{0, 127}}, {{0, 23}}}},
        {"moving right: end first", three, 1, 2, 280, {{{0, 127}}, {{0, 127}}, {{104, 127}}}},
        {"exact multiple", {{256, 20, Qt::red}}, 0, 1, 256, {{{0, 127}}, {{0, 127}}}},
        {"one pixel more", {{257, 20, Qt::red}}, 0, 1, 257, {{{0, 127}}, {{0, 127}}, {{0, 0}}}},
        {"one pixel more moving right",
         {{257, 20, Qt::red}},
         1,
         1,
         257,
         {{{0, 127}}, {{0, 127}}, {{127, 127}}}},
        {"position 3 draws nothing", three, 0, 3, 280, {{}, {}, {}}},
    };
    for (const Case& c : cases) {
        kav::testing::TempDir dir;
        Out_innertxtfileInfo info;
        // 132 x 44 with border 2 on both sides leaves pages of 128 x 40.
        info.w = 132;
        info.h = 44;
        info.borderwidth = 2;
        info.style = 1;
        info.runstyle = c.runstyle;
        info.position = c.position;
        info.outfile = dir.path() / "line.txspic";
        RichDocToPagePack(testing::PictureParagraphs(c.blocks), info);
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        ASSERT_EQ(pages.size(), c.pages.size()) << c.name;
        EXPECT_EQ(info.pagecount, static_cast<int64_t>(c.pages.size())) << c.name;
        // The sixth value repeats the run style, and the last is the true length of the line
        // without the padding.
        EXPECT_EQ(testing::PackHead(info.outfile),
                  (TinerFile_head{static_cast<int32_t>(c.pages.size()), 128, 40, 2, 0, c.runstyle, c.realwh}))
            << c.name;
        // Picks a row inside the 20-high line, which covers rows 0 to 19, 10 to 29 or 20 to 39 for
        // position 0, 1 or 2. For position 3 any row would do, as its pages are blank.
        const int row = c.position == 0 ? 5 : c.position == 1 ? 20 : 35;
        for (size_t i = 0; i < pages.size(); ++i) {
            ASSERT_EQ(pages[i].size(), QSize(128, 40));
            ExpectOpaqueColumns(pages[i], c.pages[i], row, c.name, static_cast<int>(i));
        }
    }
}

// Style 5 has to give the same file as style 1, byte for byte.
TEST(SingleLinePack, UnknownStyleIsASingleLine) {
    kav::testing::TempDir dir;
    const RichDocument doc = testing::PictureParagraphs({{100, 20, Qt::red}, {150, 30, Qt::green}});
    Out_innertxtfileInfo one{128, 40, 1, 0, 0, 1, 0, dir.path() / "one.txspic", 0, false};
    // Copied before either pack is written, so the page count of the first cannot slip into the
    // second.
    Out_innertxtfileInfo five = one;
    five.style = 5;
    five.outfile = dir.path() / "five.txspic";
    RichDocToPagePack(doc, one);
    RichDocToPagePack(doc, five);
    // 100 + 150 = 250 columns need two slices of 128.
    EXPECT_EQ(five.pagecount, 2);
    EXPECT_EQ(kav::testing::ReadFileText(one.outfile), kav::testing::ReadFileText(five.outfile));
}

// Slices cut the line without regard to where a block ends: green starts on the first page at
// column 100 and ends on the second at 249 - 128 = 121, right beside blue at 122.
TEST(SingleLinePack, LinesFollowEachOtherWithTheirColours) {
    kav::testing::TempDir dir;
    Out_innertxtfileInfo info{128, 40, 1, 0, 0, 1, 0, dir.path() / "a.txspic", 0, false};
    RichDocToPagePack(
        testing::PictureParagraphs({{100, 20, Qt::red}, {150, 30, Qt::green}, {30, 10, Qt::blue}}), info);
    const std::vector<QImage> pages = testing::PackPages(info.outfile);
    ASSERT_EQ(pages.size(), 3u);
    // Line starts at 0, 100 and 250 along the line; each centred on its own height.
    EXPECT_EQ(pages[0].pixel(99, 20), qRgba(255, 0, 0, 255));
    EXPECT_EQ(pages[0].pixel(100, 20), qRgba(0, 255, 0, 255));
    EXPECT_EQ(testing::AlphaAt(pages[0], 50, 9), 0);  // red line is 20 high: rows 10..29
    EXPECT_EQ(testing::AlphaAt(pages[0], 50, 10), 255);
    EXPECT_EQ(testing::AlphaAt(pages[0], 110, 5), 255);  // green line is 30 high: rows 5..34
    EXPECT_EQ(pages[1].pixel(121, 20), qRgba(0, 255, 0, 255));
    EXPECT_EQ(pages[1].pixel(122, 20), qRgba(0, 0, 255, 255));
    EXPECT_EQ(testing::AlphaAt(pages[1], 124, 14), 0);  // blue line is 10 high: rows 15..24
    EXPECT_EQ(testing::AlphaAt(pages[1], 124, 15), 255);
}

// Run styles 3 and 4 draw the same column and differ in the order of the slices, so one head fits
// both, with the content height of 100 as its length.
TEST(SingleLinePack, OtherDirectionsCutOneTallPage) {
    // Five 20-high lines (E = 100) in 40-high pages: 3 pages, content at the bottom of the column.
    const std::vector<Block> rows{
        {50, 20, Qt::red}, {50, 20, Qt::red}, {50, 20, Qt::red}, {50, 20, Qt::red}, {60, 20, Qt::red}};
    struct Case {
        int32_t runstyle;
        std::vector<std::pair<int, int>> opaqueRows;  // per page: first and last opaque row at x 55
    };
    // Column of 120 rows, content at rows 20..119; line 5 (60 wide) at rows 100..119.
    const Case cases[] = {
        {3, {{0, 39}, {0, 39}, {20, 39}}},  // bottom first: rows 80..119, 40..79, 0..39
        {4, {{20, 39}, {0, 39}, {0, 39}}},  // top first
    };
    for (const Case& c : cases) {
        kav::testing::TempDir dir;
        Out_innertxtfileInfo info{100, 40, 1, 0, 0, 0, c.runstyle, dir.path() / "t.txspic", 0, false};
        RichDocToPagePack(testing::PictureParagraphs(rows), info);
        EXPECT_EQ(testing::PackHead(info.outfile), (TinerFile_head{3, 100, 40, 0, 0, 0, 100}));
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        ASSERT_EQ(pages.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const QRect box = testing::Opaque(pages[i]);
            EXPECT_EQ(box.top(), c.opaqueRows[i].first) << c.runstyle << " page " << i;
            EXPECT_EQ(box.bottom(), c.opaqueRows[i].second) << c.runstyle << " page " << i;
        }
        // The line 60 wide lies at the very bottom of the column.
        const QImage& bottom = pages[c.runstyle == 3 ? 0 : 2];
        // At column 55 only the 60-wide line is opaque. It fills rows 100 to 119 of the column,
        // rows 20 to 39 of this slice; row 19 belongs to the 50-wide line above it.
        EXPECT_EQ(testing::AlphaAt(bottom, 55, 39), 255) << c.runstyle;
        EXPECT_EQ(testing::AlphaAt(bottom, 55, 19), 0) << c.runstyle;
    }
}

// The three cases have equal page counts but not equal lengths: one line per page records 3 * 128
// = 384, one long line its own 280. In the paged case the 150-long line fills its page to the last
// column.
TEST(SingleLinePack, VerticalPagesAreStoredSideways) {
    struct Case {
        const char* name;
        int32_t runstyle;
        int32_t count;
        int32_t realwh;
        std::vector<std::vector<Span>> pages;  // opaque columns along the line at the middle row
    };
    // Inner size W 40 x H 128: lines run along 128, across 40. Lines 100, 150, 30 long.
    const Case cases[] = {
        {"one line per page", 0, 3, 384, {{{0, 99}}, {{0, 127}}, {{0, 29}}}},
        {"one long line", 25, 3, 280, {{{0, 127}}, {{0, 127}}, {{0, 23}}}},
        {"one long line, end first", 26, 3, 280, {{{0, 127}}, {{0, 127}}, {{104, 127}}}},
    };
    for (const Case& c : cases) {
        kav::testing::TempDir dir;
        Out_innertxtfileInfo info{40, 128, 1, 0, 0, 0, c.runstyle, dir.path() / "v.txspic", 0, true};
        RichDocToPagePack(
            testing::PictureParagraphs({{100, 20, Qt::red}, {150, 20, Qt::green}, {30, 20, Qt::blue}}), info);
        EXPECT_EQ(testing::PackHead(info.outfile), (TinerFile_head{c.count, 40, 128, 0, 0, 0, c.realwh}))
            << c.name;
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        ASSERT_EQ(pages.size(), c.pages.size()) << c.name;
        for (size_t i = 0; i < pages.size(); ++i) {
            // The stored picture is 128 x 40 although the head gives 40 x 128.
            ASSERT_EQ(pages[i].size(), QSize(128, 40)) << c.name;
            ExpectOpaqueColumns(pages[i], c.pages[i], 20, c.name, static_cast<int>(i));
            // Centred across the column whatever the position: rows 10..29.
            if (!c.pages[i].empty()) {
                EXPECT_EQ(testing::Opaque(pages[i]).top(), 10) << c.name;
                EXPECT_EQ(testing::Opaque(pages[i]).bottom(), 29) << c.name;
            }
        }
    }
}

// Run style 3 is below 25, so the line has a page to itself and position acts along its length: it
// starts at column 0, at (128 - 100) / 2 = 14 or at 128 - 100 = 28.
TEST(SingleLinePack, VerticalPagedFollowsPosition) {
    // position 0, 1, 2 put each line at the start, middle or end of the 128-long column.
    const std::pair<int32_t, Span> cases[] = {{0, {0, 99}}, {1, {14, 113}}, {2, {28, 127}}};
    for (const auto& [position, span] : cases) {
        kav::testing::TempDir dir;
        Out_innertxtfileInfo info{40, 128, 1, 0, 0, position, 3, dir.path() / "v.txspic", 0, true};
        RichDocToPagePack(testing::PictureParagraphs({{100, 20, Qt::red}}), info);
        const std::vector<QImage> pages = testing::PackPages(info.outfile);
        ASSERT_EQ(pages.size(), 1u);
        ExpectOpaqueColumns(pages[0], {span}, 20, "position", position);
    }
}

}  // namespace
}  // namespace kav::foundation
