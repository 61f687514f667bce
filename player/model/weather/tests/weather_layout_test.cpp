/*
 * Checks how a rich text document is cut into pages by three renderers: pages stacked downwards,
 * one wide strip, and the first page alone. The tests build a document from plain pictures, render
 * it at 100 by 100 and compare the image size, the rest and the count with values worked out by
 * hand. Single pixels then show where the pictures landed. Stack and strip take their inputs from
 * case tables, so a new situation is normally one more row.
 */
#include <gtest/gtest.h>

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/model/weather/weather_layout.h"

namespace kav::model {
namespace {

using kav::foundation::RichDocument;

// A document of white pictures of known sizes on black, one paragraph each unless `sameParagraph`,
// so that line heights and item widths are exact.
RichDocument Pictures(std::initializer_list<QSize> sizes, bool sameParagraph, bool noWrap) {
    RichDocument doc;
    // Qt gives a text document a margin of its own by default. With it the first picture would not
    // start at pixel 0.
    doc.document().setDocumentMargin(0);
    QTextCharFormat cf;
    QFont font;
    // The text line shares its height with the picture. A one pixel font keeps the line from
    // growing taller than the picture.
    font.setPixelSize(1);
    cf.setFont(font);
    QTextBlockFormat bf;
    bool first = true;
    for (QSize size : sizes) {
        // With sameParagraph the first picture alone opens a paragraph, and the later ones join
        // its line.
        if (first || !sameParagraph) doc.AddParagraph(QString(), cf, bf);
        first = false;
        QImage picture(size, QImage::Format_RGB888);
        picture.fill(Qt::white);
        QTextCursor cursor(&doc.document());
        cursor.movePosition(QTextCursor::End);
        RichDocument::InsertImage(cursor, picture);
    }
    if (noWrap) kav::foundation::SetParagraphsNoWrap(doc);
    return doc;
}

// The comparison is exact, so a pixel blended at a picture's edge counts as not white.
bool White(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(Qt::white);
}

struct StackCase {
    // Becomes part of the test name, so it must be unique in its table and use letters, digits or
    // underscores.
    const char* name;
    int direction;
    std::vector<int> heights;  // pictures 40 wide, laid out at 100 x 100
    int imageHeight;
    int rest;
    int count;
    std::vector<std::pair<int, bool>> column20;  // rows of column 20: white or black
};

class WeatherPageStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(WeatherPageStack, SizesRestAndBands) {
    // The heights arrive in a vector, which cannot be turned into the initializer_list that
    // Pictures takes, so the document is built here in the same way.
    const StackCase& c = GetParam();
    RichDocument doc;
    doc.document().setDocumentMargin(0);
    {
        for (int height : c.heights) {
            const QSize size(40, height);
            QTextCharFormat cf;
            QFont font;
            font.setPixelSize(1);
            cf.setFont(font);
            doc.AddParagraph(QString(), cf, QTextBlockFormat());
            QImage picture(size, QImage::Format_RGB888);
            picture.fill(Qt::white);
            QTextCursor cursor(&doc.document());
            cursor.movePosition(QTextCursor::End);
            RichDocument::InsertImage(cursor, picture);
        }
    }
    const WeatherLayout stack = RenderPageStack(doc, 100, 100, c.direction);
    EXPECT_EQ(stack.image.size(), QSize(100, c.imageHeight));
    EXPECT_EQ(stack.rest, c.rest);
    EXPECT_EQ(stack.count, c.count);
    for (const auto& [row, white] : c.column20)
        EXPECT_EQ(White(stack.image, 20, row), white) << row;
}

// Direction 26 with 250 rows needs three pages: the image is 300 high and the rest is 250 - 200 =
// 50. Two full pages leave a rest of 0, not 100. Directions 0 and 25 expect a rest of 0 even when
// the last page is partly filled. With direction 25 two 60 high lines need 120 rows, so the second
// starts at row 100 and ends at 159.
INSTANTIATE_TEST_SUITE_P(
    Stacks, WeatherPageStack,
    ::testing::Values(
        StackCase{"ContinuousUpward", 26, {250}, 300, 50, 3, {{0, true}, {249, true}, {250, false}}},
        StackCase{"ContinuousExactPages", 26, {100, 100}, 200, 0, 2, {{199, true}}},
        StackCase{"TwoAndAHalfPages",
                  0,
                  {100, 100, 50},
                  300,
                  0,
                  3,
                  {{0, true}, {199, true}, {249, true}, {250, false}}},
        // The second line does not fit under the first: each page starts at its band.
        StackCase{"LinesMoveToTheNextBand",
                  25,
                  {60, 60},
                  200,
                  0,
                  2,
                  {{59, true}, {60, false}, {99, false}, {100, true}, {159, true}, {160, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected strip for one or two pictures. The width is that of the content and is not rounded up
// to whole pages, unlike the height of a stack.
struct StripCase {
    const char* name;
    std::vector<QSize> pictures;  // one paragraph each, laid out in 100 x 100
    int stripWidth;
    int rest;
    int previewCount;
};

class WeatherStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(WeatherStrip, WidthRestAndCount) {
    const StripCase& c = GetParam();
    // The two branches exist because the initializer_list has to be written out. A case therefore
    // holds one or two pictures.
    RichDocument doc = c.pictures.size() == 1 ? Pictures({c.pictures[0]}, true, true)
                                              : Pictures({c.pictures[0], c.pictures[1]}, false, true);
    const WeatherLayout strip = RenderStrip(doc, 100, 100);
    EXPECT_EQ(strip.image.size(), QSize(c.stripWidth, 100));
    EXPECT_EQ(strip.rest, c.rest);
    EXPECT_EQ(strip.count, c.previewCount);
}

// A width of 250 gives three previews and a rest of 50. A width of exactly 300 gives a rest of
// 100, a full last page, where the stack reports 0. Content of 30 stays 30 wide with a rest of 30.
INSTANTIATE_TEST_SUITE_P(Strips, WeatherStrip,
                         ::testing::Values(StripCase{"TwoAndAHalfWidths", {{250, 20}}, 250, 50, 3},
                                           StripCase{"ThreeWholeWidths", {{300, 20}}, 300, 100, 3},
                                           StripCase{"NarrowerThanOnePage", {{30, 20}}, 30, 30, 1},
                                           StripCase{
                                               "IconAndTextSideBySide", {{30, 20}, {70, 10}}, 100, 100, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeatherStrip, ItemsStandSideBySideCentredInTheHeight) {
    RichDocument doc = Pictures({{30, 20}, {70, 10}}, false, true);
    const QImage image = RenderStrip(doc, 100, 100).image;
    // A 20 high picture is centred from row (100 - 20) / 2 = 40 to 59, a 10 high one from 45 to
    // 54. The first covers columns 0 to 29 and the second 30 to 99. The pairs of probes sit on
    // both sides of those edges.
    const std::tuple<int, int, bool> pixels[] = {{0, 40, true},   {29, 59, true},  {0, 39, false},
                                                 {29, 60, false}, {30, 45, true},  {99, 54, true},
                                                 {30, 44, false}, {99, 55, false}, {31, 40, false}};
    for (const auto& [x, y, white] : pixels)
        EXPECT_EQ(White(image, x, y), white) << x << "," << y;
}

TEST(WeatherFirstPage, CountsPagesAndShowsTheFirst) {
    // Two 60 high lines do not fit into 100 rows, so three lines make three pages and row 60 of
    // the first page is already background.
    RichDocument doc = Pictures({{40, 60}, {40, 60}, {40, 60}}, false, false);
    const WeatherLayout first = RenderFirstPage(doc, 100, 100);
    EXPECT_EQ(first.image.size(), QSize(100, 100));
    EXPECT_EQ(first.count, 3);
    EXPECT_TRUE(White(first.image, 20, 59));
    EXPECT_FALSE(White(first.image, 20, 60));
}

}  // namespace
}  // namespace kav::model
