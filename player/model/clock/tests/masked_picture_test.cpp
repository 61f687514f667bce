/*
 * Checks MaskedPicture, which keeps a colour picture and a mask of the same size, both black at
 * first. Text and labels are drawn onto both at the same place, and WithAlpha joins them, taking
 * the alpha from the mask. A black mask pixel therefore means that nothing was drawn there.
 */
#include "player/model/clock/masked_picture.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

TEST(MaskedPicture, StartsBlackAndAtLeastOnePixel) {
    // Each side is raised to 1 on its own, so {0, 5} becomes {1, 5}. A QImage with an empty side
    // would be null and could not be painted on.
    const struct {
        QSize size;
        QSize made;
    } cases[] = {{{30, 20}, {30, 20}}, {{0, 5}, {1, 5}}, {{-3, -3}, {1, 1}}};
    for (const auto& c : cases) {
        const MaskedPicture picture(c.size, QFont());
        ASSERT_EQ(picture.Colour().size(), c.made);
        ASSERT_EQ(picture.Mask().size(), c.made);
        for (int y = 0; y < c.made.height(); ++y)
            for (int x = 0; x < c.made.width(); ++x) {
                EXPECT_EQ(picture.Colour().pixel(x, y), qRgb(0, 0, 0));
                EXPECT_EQ(picture.Mask().pixel(x, y), qRgb(0, 0, 0));
            }
    }
}

TEST(MaskedPicture, TextGoesOntoTheColourInItsColourAndOntoTheMaskInWhite) {
    QFont font;
    font.setPixelSize(16);
    // Without smoothing a pixel is either covered or not. Blended edge pixels would break the
    // exact colour comparisons in the loop.
    font.setStyleStrategy(QFont::NoAntialias);
    MaskedPicture picture(QSize(60, 24), font);
    picture.DrawText(QPoint(2, 18), QStringLiteral("HH"), QColor(200, 30, 10));
    const QImage alpha = picture.WithAlpha();
    int ink = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb mask = picture.Mask().pixel(x, y);
            const QRgb colour = picture.Colour().pixel(x, y);
            ASSERT_TRUE(mask == qRgb(0, 0, 0) || mask == qRgb(255, 255, 255)) << x << "," << y;
            EXPECT_EQ(colour, mask == qRgb(0, 0, 0) ? qRgb(0, 0, 0) : qRgb(200, 30, 10)) << x << "," << y;
            // White in the mask gives alpha 255 and black gives 0.
            EXPECT_EQ(qAlpha(alpha.pixel(x, y)), qRed(mask)) << x << "," << y;
            if (mask != qRgb(0, 0, 0)) ++ink;
        }
    // Two black pictures would pass all the checks in the loop, so some ink has to be counted.
    EXPECT_GT(ink, 20);
}

TEST(MaskedPicture, LabelPairsGoOntoTheirOwnPicturesFromTheSourcePart) {
    QImage colour(10, 10, QImage::Format_RGB32);
    QImage mask(10, 10, QImage::Format_RGB32);
    colour.fill(QColor(0, 0, 255));
    mask.fill(Qt::white);
    MaskedPicture picture(QSize(20, 20), QFont());
    picture.DrawLabel(QPoint(5, 6), colour, mask, QRect(0, 0, 4, 3));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The 4 x 3 part lands unscaled on x 5 to 8 and y 6 to 8. The rest of the 10 x 10
            // source must not spill over.
            const bool inside = x >= 5 && x < 9 && y >= 6 && y < 9;
            EXPECT_EQ(picture.Colour().pixel(x, y), inside ? qRgb(0, 0, 255) : qRgb(0, 0, 0))
                << x << "," << y;
            EXPECT_EQ(picture.Mask().pixel(x, y), inside ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                << x << "," << y;
        }
}

}  // namespace
}  // namespace kav::model
