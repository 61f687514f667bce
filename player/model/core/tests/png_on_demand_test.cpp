/*
 * Checks that PngOnDemand keeps a picture and its PNG bytes in step from either side. After
 * SetImage, Png() gives an encoding of the latest image, or nothing for a null one. SetPng keeps
 * the given bytes as they are, and Image() shows what they decode to.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "player/model/core/png_on_demand.h"

namespace kav::model {
namespace {

QImage OnDemandFill(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// QImage equality also compares pixel formats, and a decoded PNG may come back in another one, so
// the result is brought to the ARGB32 of OnDemandFill.
QImage DecodedOnDemandPng(const QByteArray& png) {
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(PngOnDemand, PngFollowsTheLastDrawnPicture) {
    PngOnDemand picture;
    EXPECT_TRUE(picture.Png().isEmpty());
    picture.SetImage(OnDemandFill(3, 2, 0x80FF0000u));
    EXPECT_EQ(DecodedOnDemandPng(picture.Png()), OnDemandFill(3, 2, 0x80FF0000u));
    picture.SetImage(OnDemandFill(4, 1, 0xFF00FF00u));
    EXPECT_EQ(picture.Image(), OnDemandFill(4, 1, 0xFF00FF00u));
    EXPECT_EQ(DecodedOnDemandPng(picture.Png()), OnDemandFill(4, 1, 0xFF00FF00u));
    picture.SetImage(QImage());
    EXPECT_TRUE(picture.Png().isEmpty());
}

TEST(PngOnDemand, GivenPngIsKeptAndDecodedOrLeavesThePreviousPicture) {
    PngOnDemand picture;
    picture.SetImage(OnDemandFill(2, 2, 0xFF0000FFu));
    QByteArray png;
    {
        PngOnDemand other;
        other.SetImage(OnDemandFill(5, 3, 0xFFFFFF00u));
        png = other.Png();
    }
    picture.SetPng(png);
    EXPECT_EQ(picture.Png(), png);
    EXPECT_EQ(picture.Image().convertToFormat(QImage::Format_ARGB32), OnDemandFill(5, 3, 0xFFFFFF00u));
    // Bytes that cannot be decoded are still returned by Png(), while Image() stays at the 5 by 3
    // picture.
    const QByteArray broken("not a picture");
    picture.SetPng(broken);
    EXPECT_EQ(picture.Png(), broken);
    EXPECT_EQ(picture.Image().convertToFormat(QImage::Format_ARGB32), OnDemandFill(5, 3, 0xFFFFFF00u));
}

}  // namespace
}  // namespace kav::model
