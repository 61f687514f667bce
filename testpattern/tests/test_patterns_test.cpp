// The test patterns drawn into in-memory pictures.
#include "testpattern/core/test_patterns.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <set>

namespace kav::probix {
namespace {

// Draws the line grids, colour ramps and gradient tiles into QImages and compares single pixels,
// so neither a window nor a thread is needed. Line and colour modes keep their progress in a state
// object: a prepare or apply call sets it, and each drawing or next-picture call moves it on by
// one picture. The tests therefore depend on how many pictures were taken before. Gradient tiles
// have no such state and are compared directly.
constexpr std::uint32_t kBlack = 0xFF000000;

// Forces the alpha byte to 255, so that comparisons depend on red, green and blue alone.
std::uint32_t Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

// Red is in bits 16 to 23 here, so Rgb(37, 0, 0) is 0xFF250000. The line record's colours have red
// in the low byte instead.
std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

// The braces zero the fields not set here: the background is black and there is no frame delay.
// Tests that need another colour count change the returned copy.
ProbixLineRecord LineRecord(int families, int spacing) {
    ProbixLineRecord record{};
    record.color1 = 0x0000FF;  // red
    record.color2 = 0x00FF00;  // green
    record.color3 = 0xFF0000;  // blue
    record.colorCount = 1;
    record.spacing = spacing;
    record.lineWidth = 1;
    record.families = families;
    return record;
}

QImage BlackPicture(int width, int height) {
    // QImage leaves new pixels uninitialised, so the fill is needed before anything is compared.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(kBlack);
    return picture;
}

// Columns of row `y` that are not black.
std::vector<int> LitColumns(const QImage& picture, int y) {
    std::vector<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
        // Lines drawn in black cannot be found this way.
        if (Pixel(picture, x, y) != kBlack) columns.push_back(x);
    }
    return columns;
}

TEST(LineGridTest, VerticalLinesAtSpacingNineMoveOnePixelAndRepeatAfterTen) {
    LineGridState state;
    PrepareLineMode(state, LineRecord(PROBIX_LINES_VERTICAL, 9), 40, 8);
    // Spacing 9 and one line pixel repeat every 10 columns. The quotient 4 covers the width and
    // one more line is added for a remainder at the right; here the fifth would start at column
    // 40, just outside.
    EXPECT_EQ(state.nv, 40 / 10 + 1);
    std::vector<std::vector<int>> columnsPerPicture;
    for (int picture = 0; picture < 11; ++picture) {
        QImage image = BlackPicture(40, 8);
        // Drawing also advances the offset, so eleven calls on one state give eleven successive
        // pictures. A new image each time keeps old lines from being counted.
        DrawLineGrid(image, state);
        columnsPerPicture.push_back(LitColumns(image, 5));
        EXPECT_EQ(LitColumns(image, 0), LitColumns(image, 7)) << "vertical lines cover every row";
    }
    for (int picture = 0; picture < 10; ++picture) {
        const std::vector<int> expected = {picture, picture + 10, picture + 20, picture + 30};
        EXPECT_EQ(columnsPerPicture[picture], expected) << "picture " << picture;
    }
    // After ten moves of one pixel the grid is back where it began.
    EXPECT_EQ(columnsPerPicture[10], columnsPerPicture[0]);
}

TEST(LineGridTest, HorizontalLinesMoveDownward) {
    LineGridState state;
    PrepareLineMode(state, LineRecord(PROBIX_LINES_HORIZONTAL, 9), 16, 30);
    for (int picture = 0; picture < 3; ++picture) {
        QImage image = BlackPicture(16, 30);
        DrawLineGrid(image, state);
        std::vector<int> rows;
        // Any column would do, since a horizontal line crosses the whole width; column 3 is
        // sampled.
        for (int y = 0; y < 30; ++y) {
            if (Pixel(image, 3, y) != kBlack) rows.push_back(y);
        }
        EXPECT_EQ(rows, (std::vector<int>{picture, picture + 10, picture + 20})) << "picture " << picture;
    }
}

TEST(LineGridTest, ObliqueFamiliesFallRightAndLeftAtFortyFiveDegrees) {
    LineGridState state;
    PrepareLineMode(state, LineRecord(PROBIX_LINES_OBLIQUE, 9), 30, 20);
    QImage image = BlackPicture(30, 20);
    DrawLineGrid(image, state);
    // The line from (10, 0) falls to the right; the one from (0, 10) starts on the left edge.
    for (int t = 0; t < 10; ++t) {
        // Lines repeat every 10 pixels along both edges, and each row down moves one column right:
        // the first passes (10,0), (11,1), (12,2).
        EXPECT_NE(Pixel(image, 10 + t, t), kBlack) << t;
        EXPECT_NE(Pixel(image, t, 10 + t), kBlack) << t;
        // The pixel to the right of the line stays black, which shows that the line is one pixel
        // wide.
        EXPECT_EQ(Pixel(image, 11 + t, t), kBlack) << t;
    }

    LineGridState back;
    PrepareLineMode(back, LineRecord(PROBIX_LINES_BACK_OBLIQUE, 9), 30, 20);
    QImage backImage = BlackPicture(30, 20);
    DrawLineGrid(backImage, back);
    // The other family moves one column left for each row, from (20,0) to (11,9).
    for (int t = 0; t < 10; ++t)
        EXPECT_NE(Pixel(backImage, 20 - t, t), kBlack) << t;
}

TEST(LineGridTest, BothObliqueFamiliesMoveOnTheirOwnOffsets) {
    LineGridState state;
    PrepareLineMode(state, LineRecord(PROBIX_LINES_OBLIQUE | PROBIX_LINES_BACK_OBLIQUE, 4), 20, 10);
    QImage first = BlackPicture(20, 10);
    DrawLineGrid(first, state);
    // The two oblique families keep separate entries. Each must have moved by exactly one after
    // one picture; a shared offset would have moved twice.
    EXPECT_EQ(state.offsets[2], 1);
    EXPECT_EQ(state.offsets[3], 1);
    QImage second = BlackPicture(20, 10);
    DrawLineGrid(second, state);
    // Spacing 4 repeats every 5 columns. With both offsets at 1 the two families meet the top row
    // in the same columns, so no others are lit.
    EXPECT_EQ(LitColumns(second, 0), (std::vector<int>{1, 6, 11, 16}));
}

// The colour changes from picture to picture, not from line to line.
TEST(LineGridTest, ColourCountTwoAlternatesStartingWithTheFirst) {
    ProbixLineRecord record = LineRecord(PROBIX_LINES_VERTICAL, 3);
    record.colorCount = 2;
    LineGridState state;
    PrepareLineMode(state, record, 8, 2);
    const std::vector<std::uint32_t> expected = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(255, 0, 0),
                                                 Rgb(0, 255, 0)};
    for (std::size_t picture = 0; picture < expected.size(); ++picture) {
        QImage image = BlackPicture(8, 2);
        DrawLineGrid(image, state);
        // The line moves while its colour changes. With spacing 3 it repeats after four columns,
        // so picture n is sampled at column n.
        const int column = static_cast<int>(picture % 4);
        EXPECT_EQ(Pixel(image, column, 0), expected[picture]) << "picture " << picture;
    }
}

TEST(LineGridTest, OtherColourCountsDrawBlackLinesAndSpacingZeroFillsEverything) {
    ProbixLineRecord record = LineRecord(PROBIX_LINES_HORIZONTAL, 0);
    LineGridState state;
    PrepareLineMode(state, record, 6, 5);
    QImage image = BlackPicture(6, 5);
    DrawLineGrid(image, state);
    // Spacing 0 makes the period one pixel, so each row carries a line.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(Pixel(image, 2, y), Rgb(255, 0, 0)) << y;

    record.colorCount = 7;
    PrepareLineMode(state, record, 6, 5);
    // Black lines would not show on a black picture, hence the white one.
    QImage white(6, 5, QImage::Format_RGB32);
    white.fill(0xFFFFFFFF);
    DrawLineGrid(white, state);
    EXPECT_EQ(Pixel(white, 0, 0), kBlack);
}

// Takes the next pictures from the state, which stays advanced for the caller. A picture without a
// word is listed as black; a fixed colour has no word either, so this helper suits the ramps.
std::vector<std::string> Labels(ColorModeState& state, int pictures) {
    std::vector<std::string> labels;
    for (int i = 0; i < pictures; ++i) {
        const ColorPicture picture = NextColorPicture(state);
        labels.push_back(picture.word.empty() ? "black"
                                              : picture.word + "(" + std::to_string(picture.level) + ")");
    }
    return labels;
}

TEST(ColorModeTest, AllChannelsRampInTurnThenOneBlackPicture) {
    ColorModeState state;
    ApplyColorMode(state, 0, 0, 0, 0, 0);
    EXPECT_EQ(state.subMode, 0);
    // Four ramps of 256 levels make 1024 pictures. One black picture and one more are taken to see
    // the restart.
    const std::vector<std::string> labels = Labels(state, 1026);
    EXPECT_EQ(labels[0], "Red(0)");
    EXPECT_EQ(labels[37], "Red(37)");
    EXPECT_EQ(labels[255], "Red(255)");
    EXPECT_EQ(labels[256], "Green(0)");
    EXPECT_EQ(labels[512], "Blue(0)");
    EXPECT_EQ(labels[768], "White(0)");
    EXPECT_EQ(labels[1023], "White(255)");
    EXPECT_EQ(labels[1024], "black");
    // The black picture stands in for level 0 of the next round, so the ramp resumes at 1.
    EXPECT_EQ(labels[1025], "Red(1)");
}

TEST(ColorModeTest, SubModeFromTheChannelBytes) {
    struct Case {
        std::uint8_t r, g, b;
        int before, after;
    };
    // One set channel selects its own ramp, and any non-zero byte counts, as the 5 shows. All
    // three select white, none selects the full cycle. With two set, the previous sub-mode stays,
    // as in the last two cases: 3 remains 3 and 2 remains 2.
    const Case cases[] = {{1, 1, 1, 0, 4}, {1, 0, 0, 0, 1}, {0, 5, 0, 0, 2}, {0, 0, 1, 0, 3},
                          {0, 0, 0, 3, 0}, {1, 1, 0, 3, 3}, {0, 1, 1, 2, 2}};
    for (const Case& c : cases) {
        ColorModeState state;
        state.subMode = c.before;
        // The counter and the flag start with values other than their defaults, otherwise a
        // missing reset would go unnoticed. Both are reset even where the sub-mode is kept.
        state.counter = 9;
        state.fixed = true;
        ApplyColorMode(state, 0, 0, c.r, c.g, c.b);
        EXPECT_EQ(state.subMode, c.after) << int(c.r) << int(c.g) << int(c.b);
        EXPECT_EQ(state.counter, 0);
        EXPECT_FALSE(state.fixed);
    }
}

TEST(ColorModeTest, SingleChannelRampsThroughItsLevelsThenBlack) {
    ColorModeState state;
    ApplyColorMode(state, 0, 0, 0, 1, 0);
    const std::vector<std::string> labels = Labels(state, 258);
    EXPECT_EQ(labels[0], "Green(0)");
    EXPECT_EQ(labels[255], "Green(255)");
    // A single channel has its black picture after 256 levels, and then also resumes at 1.
    EXPECT_EQ(labels[256], "black");
    EXPECT_EQ(labels[257], "Green(1)");
}

TEST(ColorModeTest, ManualColourTakesTheValueInTheChannelsSetToOne) {
    ColorModeState state;
    ApplyColorMode(state, 1, 200, 0, 1, 0);
    const ColorPicture picture = NextColorPicture(state);
    EXPECT_EQ(picture.argb, Rgb(0, 200, 0));
    // A fixed colour is drawn without a label.
    EXPECT_TRUE(picture.word.empty());
    ApplyColorMode(state, 7, 9, 1, 1, 1);  // other modes change nothing
    EXPECT_EQ(NextColorPicture(state).argb, Rgb(0, 200, 0));
}

TEST(ColorModeTest, PictureIsTheColourWithTheTranslatedLabel) {
    QImage picture(200, 60, QImage::Format_RGB32);
    ColorPicture color;
    color.argb = Rgb(37, 0, 0);
    color.word = "Red";
    color.level = 37;
    std::string asked;
    // Records what is asked for and returns it unchanged. The request holds the bare word; the
    // level in brackets is not part of what gets translated.
    DrawColorPicture(picture, color, [&](const std::string& word) {
        asked = word;
        return word;
    });
    EXPECT_EQ(asked, "Red");
    // The right-hand corners lie away from the label and show the plain colour.
    EXPECT_EQ(Pixel(picture, 199, 0), Rgb(37, 0, 0));
    EXPECT_EQ(Pixel(picture, 199, 59), Rgb(37, 0, 0));
    // White label pixels from x 5 and y (60 - 15) / 2 on, none above or left of there.
    int whiteInBand = 0, whiteOutside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The background is red 37 and green 0, so pixels bright in both channels can come
            // from the label alone. The band starts at (60 - 15) / 2 = 22 and is 20 rows high,
            // leaving room for descenders below the 15-pixel text size.
            if (c.red() > 200 && c.green() > 200)
                (y >= 22 && y < 42 && x >= 5 ? whiteInBand : whiteOutside)++;
        }
    }
    EXPECT_GT(whiteInBand, 10);
    EXPECT_EQ(whiteOutside, 0);
}

// The label is drawn whole in every language: its glyphs are those of the same text drawn without any
// clipping (the brackets and the descenders of Cyrillic and CJK words reach below the first 15 rows).
TEST(ColorModeTest, LabelIsNotCutInAnyLanguage) {
    for (const char* word : {"Red", "Красный", "红", "Vermelho(jy)"}) {
        SCOPED_TRACE(word);
        ColorPicture color;
        color.argb = Rgb(0, 0, 90);
        color.word = word;
        color.level = 90;
        QImage picture(240, 80, QImage::Format_RGB32);
        // With an empty translator the word is drawn as given.
        DrawColorPicture(picture, color, {});

        QImage whole(240, 80, QImage::Format_RGB32);
        whole.fill(color.argb);
        {
            QPainter painter(&whole);
            // Font, size, weight and position must match those of the code under test, since whole
            // pictures are compared. If Tahoma is not installed, Qt substitutes the same font on
            // both sides.
            QFont font(QStringLiteral("Tahoma"));
            font.setPixelSize(15);
            font.setWeight(QFont::Bold);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRect(5, (80 - 15) / 2, 240, 15),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                             QString::fromUtf8(word) + QStringLiteral("(90)"));
        }
        // The text box starts at row 32, so its first 15 rows end before row 47.
        const int belowFirstRows = (80 - 15) / 2 + 15;
        int whiteBelow = 0;
        for (int y = belowFirstRows; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x)
                whiteBelow += whole.pixelColor(x, y).green() > 128 ? 1 : 0;
        }
        // If no ink lies below that row, a cut label would look the same as a whole one and the
        // comparison would prove nothing, so the case fails instead of passing.
        ASSERT_GT(whiteBelow, 0) << "the whole label fits the first 15 rows here: the case shows nothing";
        EXPECT_EQ(picture, whole);
    }
}

TEST(GradientTest, StaticBlendBarsHaveTheirLevels) {
    const QImage tile = StaticBlendTile();
    ASSERT_EQ(tile.size(), QSize(280, 128));
    // Red, green and blue rows of 1-pixel bars 0..255.
    EXPECT_EQ(Pixel(tile, 0, 0), Rgb(0, 0, 0));
    // With 1-pixel bars the column is the level.
    EXPECT_EQ(Pixel(tile, 37, 3), Rgb(37, 0, 0));
    EXPECT_EQ(Pixel(tile, 255, 7), Rgb(255, 0, 0));
    EXPECT_EQ(Pixel(tile, 100, 8), Rgb(0, 100, 0));
    EXPECT_EQ(Pixel(tile, 200, 16), Rgb(0, 0, 200));
    // 2-pixel bars step 2, 4-pixel bars step 4, 8-pixel bars step 8.
    EXPECT_EQ(Pixel(tile, 21, 24), Rgb(20, 0, 0));
    // The last 2-pixel bar starts at 254; the last of 4 pixels starts at 252 and the last of 8 at
    // 248, as checked below.
    EXPECT_EQ(Pixel(tile, 255, 40), Rgb(0, 0, 254));
    EXPECT_EQ(Pixel(tile, 7, 56), Rgb(0, 4, 0));
    EXPECT_EQ(Pixel(tile, 255, 64), Rgb(0, 0, 252));
    EXPECT_EQ(Pixel(tile, 255, 72), Rgb(248, 0, 0));
    // The bit row: one bit per 8-pixel bar.
    for (int k = 0; k < 8; ++k) {
        // Bar k shows the value with just bit k set, from 1 at k = 0 to 128 at k = 7, in red,
        // green and blue rows.
        EXPECT_EQ(Pixel(tile, k * 8 + 3, 96), Rgb(1 << k, 0, 0)) << k;
        EXPECT_EQ(Pixel(tile, k * 8 + 3, 104), Rgb(0, 1 << k, 0)) << k;
        EXPECT_EQ(Pixel(tile, k * 8 + 3, 119), Rgb(0, 0, 1 << k)) << k;
    }
    // The background beyond the bars, and the black labels on it.
    EXPECT_EQ(Pixel(tile, 279, 127), Rgb(255, 255, 128));
    EXPECT_EQ(Pixel(tile, 200, 120), Rgb(255, 255, 128));
    // Which glyph pixels are set depends on the installed font, so any pixel that differs from the
    // background right of column 256 counts.
    bool labelInk = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 256; x < 280; ++x)
            labelInk |= Pixel(tile, x, y) != Rgb(255, 255, 128);
    EXPECT_TRUE(labelInk) << "the label \"256\"";
}

TEST(GradientTest, NoiseIsAOnePixelCheckerboardOverTheWindow) {
    // Odd sizes make the last repeat of the tile a partial one.
    const QImage picture = TileOver(NoiseTile(), 7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(Pixel(picture, x, y), (x + y) % 2 == 0 ? Rgb(0, 0, 0) : Rgb(255, 255, 255))
                << x << "," << y;
        }
    }
}

TEST(GradientTest, CustomBlendRunsFromBlackToEachColour) {
    const QImage tile = CustomBlendTile(5);
    ASSERT_EQ(tile.size(), QSize(768, 128));
    // Kind 5 places three 256-column ramps side by side. Column 256 + 128 is level 128 of the
    // green one, and 767 is the end of the blue one.
    EXPECT_EQ(Pixel(tile, 0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(Pixel(tile, 255, 127), Rgb(255, 0, 0));
    EXPECT_EQ(Pixel(tile, 256 + 128, 5), Rgb(0, 128, 0));
    EXPECT_EQ(Pixel(tile, 767, 5), Rgb(0, 0, 255));
    EXPECT_EQ(CustomBlendTile(3).width(), 256);
    // Kind 3 is a single ramp with equal channels, so column 100 is grey 100.
    EXPECT_EQ(Pixel(CustomBlendTile(3), 100, 0), Rgb(100, 100, 100));
    // A kind above 5, and on the next line a type above 2, gives a null image and not some default
    // picture.
    EXPECT_TRUE(CustomBlendTile(6).isNull());
    EXPECT_TRUE(GradientTile(3, 0).isNull());
}

TEST(GradientTest, TilesRepeatLeftToRightAndTopToBottom) {
    const QImage tile = StaticBlendTile();
    const QImage picture = TileOver(tile, 1000, 300);
    // Column 877 is in the fourth copy of the 280-wide tile, at its column 37.
    EXPECT_EQ(Pixel(picture, 3 * 280 + 37, 3), Pixel(tile, 37, 3));
    // The right edge cuts the fourth copy: 999 - 840 = 159. Row 168 is row 40 of the second copy
    // down.
    EXPECT_EQ(Pixel(picture, 999, 128 + 40), Pixel(tile, 999 - 3 * 280, 40));
    EXPECT_EQ(Pixel(picture, 280 + 8, 256 + 30), Pixel(tile, 8, 30));
}

}  // namespace
}  // namespace kav::probix
