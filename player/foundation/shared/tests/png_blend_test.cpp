/*
 * Checks the blending of a source image over a destination, where the result is written back into
 * the source. Both images are filled with known colours, a rectangle is chosen in each, and single
 * pixels are compared afterwards. The first test covers the arithmetic, the second the limits of
 * the area that is touched.
 */
#include "player/foundation/shared/png_blend.h"

#include <gtest/gtest.h>

namespace kav::foundation {
namespace {

QImage Filled(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(BlendPngIntoPng, MixesBySourceAlphaAndKeepsTheResultInTheSource) {
    struct Case {
        QRgb source;
        QRgb destination;
        QRgb result;
    };
    // The source alpha weighs all four channels, alpha included. With 51 / 255 = 0.2, red is 200 *
    // 0.2 = 40, blue is 255 * 0.8 = 204, and alpha is 51 * 0.2 + 255 * 0.8 = 214.2, cut to 214.
    const Case cases[] = {
        {qRgba(200, 100, 0, 255), qRgba(0, 0, 255, 255), qRgba(200, 100, 0, 255)},  // opaque source wins
        {qRgba(200, 100, 0, 0), qRgba(10, 20, 30, 40),
         qRgba(10, 20, 30, 40)},  // clear source shows the destination
        {qRgba(200, 100, 0, 51), qRgba(0, 0, 255, 255), qRgba(40, 20, 204, 214)},  // a = 0.2
        {qRgba(255, 255, 255, 128), qRgba(0, 0, 0, 0), qRgba(128, 128, 128, 64)},  // 128 * 128/255 = 64.25
    };
    for (const auto& c : cases) {
        QImage source = Filled(2, 2, c.source);
        const QImage destination = Filled(4, 4, c.destination);
        BlendPngIntoPng(source, destination, QRect(0, 0, 2, 2), QRect(1, 1, 2, 2));
        EXPECT_EQ(source.pixel(0, 0), c.result) << std::hex << c.source;
        EXPECT_EQ(source.pixel(1, 1), c.result) << std::hex << c.source;
        EXPECT_EQ(destination.pixel(1, 1), c.destination) << "the destination is left as it was";
    }
}

TEST(BlendPngIntoPng, OnlyColumnsOfTheSourceRectangleInsideTheDestination) {
    // With alpha 0 a blended source pixel becomes an exact copy of the destination pixel. As each
    // destination column has its own colour, the result tells which column was read.
    QImage source = Filled(4, 1, qRgba(100, 100, 100, 0));
    QImage destination(3, 1, QImage::Format_ARGB32);
    destination.setPixel(0, 0, qRgba(1, 1, 1, 255));
    destination.setPixel(1, 0, qRgba(2, 2, 2, 255));
    destination.setPixel(2, 0, qRgba(3, 3, 3, 255));
    // Source columns 1..3 onto destination columns 1, 2 (column 3 would lie outside).
    BlendPngIntoPng(source, destination, QRect(1, 0, 3, 1), QRect(1, 0, 2, 1));
    EXPECT_EQ(source.pixel(0, 0), qRgba(100, 100, 100, 0)) << "left of the source rectangle";
    EXPECT_EQ(source.pixel(1, 0), qRgba(2, 2, 2, 255));
    EXPECT_EQ(source.pixel(2, 0), qRgba(3, 3, 3, 255));
    EXPECT_EQ(source.pixel(3, 0), qRgba(100, 100, 100, 0)) << "outside the destination";

    QImage untouched = Filled(2, 1, qRgba(9, 9, 9, 0));
    // The destination is 3 wide and its rectangle 5, so nothing is blended, although both source
    // columns would have had a partner.
    BlendPngIntoPng(untouched, destination, QRect(0, 0, 2, 1), QRect(0, 0, 5, 1));
    EXPECT_EQ(untouched.pixel(0, 0), qRgba(9, 9, 9, 0))
        << "a destination narrower than its rectangle blends nothing";
}

}  // namespace
}  // namespace kav::foundation
