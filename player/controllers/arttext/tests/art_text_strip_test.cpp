// The art-text strip rasteriser: strip sizes in whole pages, where the text lands for every turn and
// alignment, and the colourful kind's two strips agreeing pixel for pixel outside the glyphs.
#include <gtest/gtest.h>

#include <QImage>

#include "player/controllers/arttext/art_text_strip.h"
#include "player/controllers/arttext/arttext_mode.h"
#include "testing/ink.h"

namespace kav::controllers {
namespace {

// The strip tests that rasterise start from this text. Colours hold red in the low byte, so
// 0x0000FF is red and 0xFF0000 blue. As the checks below show, position 0 puts the text at the
// top, 1 in the middle and 2 at the bottom.
tarttextinfo Text(int32_t position) {
    tarttextinfo info;
    info.FTextString = "Hello";
    info.FText_Fontname = "DejaVu Sans";
    info.FText_Fontsize = 14;
    info.FText_FontColor = 0x0000FF;  // red
    info.FPosition = position;
    return info;
}

QRect Ink(const QImage& image) {
    return kav::testing::InkBounds(image, kav::testing::InkRule::Opaque);
}

TEST(ArtTextStrip, StripIsAWholeNumberOfPagesAlongTheScrollAxis) {
    struct Case {
        int32_t R, t;
        QSize size;
    };
    // R is rounded up to whole pages along x for turns 0 and 1 and along y for 2 and 3. With
    // 10-pixel pages 25 gives 30, an exact 30 gets no extra page and 31 gives 40. With 8-pixel
    // pages 25 gives 32, and 3 still takes one full page.
    for (const Case c : {Case{25, 0, {30, 8}}, Case{30, 0, {30, 8}}, Case{31, 1, {40, 8}},
                         Case{25, 2, {10, 32}}, Case{32, 3, {10, 32}}, Case{3, 2, {10, 8}}}) {
        EXPECT_EQ(ArtTextStripSize(c.R, 5, 10, 8, c.t), c.size) << c.R << " " << c.t;
    }
}

TEST(ArtTextStrip, TextStartsAtTheTurnsStartEdgeInsetByTheBorder) {
    constexpr int32_t bw = 2, W = 60, H = 40;
    for (int32_t t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        const ArtTextStrips s = drawarttextstrip(W, H, Text(0), t, 100, bw);
        const QImage& strip = s.text;
        const QRect ink = Ink(strip);
        ASSERT_FALSE(ink.isEmpty());
        const int32_t Sw = strip.width(), Sh = strip.height();
        EXPECT_EQ(t >= 2 ? Sh % H : Sw % W, 0);
        switch (t) {
            case 0:  // starts left, top edge at the top
                EXPECT_EQ(ink.left(), bw);
                EXPECT_EQ(ink.top(), bw);
                break;
            case 1:  // starts right, turned top at the bottom
                // QRect's right() and bottom() name the last inked pixel, not the one after it,
                // hence the extra 1.
                EXPECT_EQ(ink.right(), Sw - bw - 1);
                EXPECT_EQ(ink.bottom(), Sh - bw - 1);
                break;
            case 2:  // starts at the top, turned top on the right
                EXPECT_EQ(ink.top(), bw);
                EXPECT_EQ(ink.right(), Sw - bw - 1);
                break;
            case 3:  // starts at the bottom, turned top on the left
                EXPECT_EQ(ink.bottom(), Sh - bw - 1);
                EXPECT_EQ(ink.left(), bw);
                break;
        }
        // The reported size is the text image's, turned.
        const QImage a = DrawArtTextImage(Text(0), false).image;
        // The strip is padded to whole pages, but width and height report the unpadded image;
        // turns 2 and 3 exchange its sides.
        EXPECT_EQ(s.width, t >= 2 ? a.height() : a.width());
        EXPECT_EQ(s.height, t >= 2 ? a.width() : a.height());
    }
}

TEST(ArtTextStrip, MiddleCentresAndBottomAlignsAcrossTheStrip) {
    constexpr int32_t H = 40;
    const ArtTextImage image = DrawArtTextImage(Text(0), false);
    const int32_t extent = image.image.height() - image.T;  // from the ink top to the image bottom
    const QRect middle = Ink(drawarttextstrip(60, H, Text(1), 0, 100, 0).text);
    EXPECT_EQ(middle.top(), (H - extent) / 2);
    const QRect bottom = Ink(drawarttextstrip(60, H, Text(2), 0, 100, 0).text);
    EXPECT_EQ(bottom.top(), H - extent);
    // A border pushes the bottom-aligned text down by bw: its last bw rows fall outside the strip.
    const QRect bordered = Ink(drawarttextstrip(60, H, Text(2), 0, 100, 3).text);
    // The ink is extent rows tall and starts 3 rows lower, so it would end at row H + 2. The strip
    // ends at H - 1, which leaves 3 rows fewer than without a border.
    EXPECT_EQ(bordered.top(), H - extent + 3);
    EXPECT_EQ(bordered.bottom(), H - 1);
    EXPECT_EQ(bordered.height(), bottom.height() - 3);
}

TEST(ArtTextStrip, AreaAlphaScalesTheStrip) {
    const QImage full = drawarttextstrip(60, 40, Text(0), 0, 100, 0).text;
    const QImage half = drawarttextstrip(60, 40, Text(0), 0, 50, 0).text;
    const QRect ink = Ink(full);
    int opaque = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (qAlpha(full.pixel(x, y)) == 255) {
                // Half of 255 is 127.5, so 127 to 129 pass. The count keeps the test from passing
                // when no opaque pixel was compared.
                ++opaque;
                EXPECT_NEAR(qAlpha(half.pixel(x, y)), 128, 1);
            }
    EXPECT_GT(opaque, 0);
}

TEST(ArtTextStrip, ColourfulTextHasHolesWhereTheMaskIsWhite) {
    tarttextinfo info = Text(1);
    info.Foutline = true;
    info.Foutline_w = 2;
    info.Foutline_color = 0xFF0000;  // blue
    info.Fshadow = true;
    info.Fshadow_x = 3;
    info.Fshadow_y = 3;
    info.Fshadow_color = 0x00FF00;
    info.fshadow_alpha = 200;
    const ArtTextStrips s = drawarttextstrip_colorful(50, 40, info, 0, 100, 1);
    ASSERT_EQ(s.text.size(), s.mask.size());
    int holes = 0, shared = 0;
    for (int y = 0; y < s.mask.height(); ++y) {
        for (int x = 0; x < s.mask.width(); ++x) {
            const QRgb m = s.mask.pixel(x, y), t = s.text.pixel(x, y);
            // Opaque white in the mask marks the glyph fill. Neither the blue outline nor the
            // green shadow can be taken for it.
            if (m == 0xFFFFFFFFu) {
                ++holes;
                EXPECT_EQ(qAlpha(t), 0) << x << "," << y;
            } else {
                // Transparent pixels are compared too, but only visible ones count as shared, so
                // the limit below proves that outline or shadow took part.
                if (qAlpha(m) != 0) ++shared;
                EXPECT_EQ(t, m) << x << "," << y;
            }
        }
    }
    EXPECT_GT(holes, 20);
    EXPECT_GT(shared, 20);
    EXPECT_TRUE(drawarttextstrip(50, 40, info, 0, 100, 1).mask.isNull());
}

TEST(ArtTextStrip, NothingToDrawRaises) {
    tarttextinfo empty = Text(0);
    empty.FTextString = "";
    EXPECT_THROW(drawarttextstrip(60, 40, empty, 0, 100, 0), ArtTextRasterError);
    EXPECT_THROW(drawarttextstrip(0, 40, Text(0), 0, 100, 0), ArtTextRasterError);
}

TEST(ArtTextMode, DirectionAndRotationChooseEffectAndStunt) {
    // Rows are the direction, columns the area's rotation. Direction 0 with rotation 2 reads
    // upward and so expects stunt 21.
    const char* names[4][4] = {{"left", "right", "upward", "downward"},
                               {"right", "left", "downward", "upward"},
                               {"upward", "downward", "right", "left"},
                               {"downward", "upward", "left", "right"}};
    const auto stuntOf = [](const std::string& n) {
        return n == "left" ? 20 : n == "upward" ? 21 : n == "right" ? 22 : 23;
    };
    for (int d = 0; d < 4; ++d) {
        for (int r = 0; r < 4; ++r) {
            const std::string name = names[d][r];
            EXPECT_EQ(ArtTextModeOf(d, r, false), (ArtTextMode{"Continuous_" + name, stuntOf(name)}))
                << d << r;
            EXPECT_EQ(ArtTextModeOf(d, r, true),
                      (ArtTextMode{"Continuous_" + name + "_Colorbk", stuntOf(name)}));
        }
        // Direction 4 stands still, so the rotation, for which d serves here, changes nothing.
        EXPECT_EQ(ArtTextModeOf(4, d, false), (ArtTextMode{"static_art", 19}));
        EXPECT_EQ(ArtTextModeOf(4, d, true), (ArtTextMode{"static_art_colorbk", 19}));
    }
    EXPECT_FALSE(ArtTextModeOf(5, 0, false).has_value());
}

TEST(ArtTextMode, ColourBandsRunAcrossTheScrollAxis) {
    const QImage across = drawcolorbands(500, 10, 0, 0);
    // Bands are 64 pixels wide. Pixel 64 has the second colour, and 448, which is 7 x 64, the
    // first again, so seven bands make one tile.
    EXPECT_EQ(across.pixel(0, 5), 0xFFFF0000u);
    EXPECT_EQ(across.pixel(64, 5), 0xFFF39700u);
    EXPECT_EQ(across.pixel(448, 5), 0xFFFF0000u);  // tiled
    const QImage down = drawcolorbands(10, 500, 2, 0);
    EXPECT_EQ(down.pixel(5, 70), 0xFFF39700u);
    const QImage toBlack = drawcolorbands(500, 10, 0, 1);
    // With 1 as the last argument a band fades to black, so pixel 62, the last but one of its
    // band, has little red left.
    EXPECT_LT(qRed(toBlack.pixel(62, 5)), 20);
}

}  // namespace
}  // namespace kav::controllers
