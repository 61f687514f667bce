/*
 * Compares two ways of turning a QImage into a texture: directly, and through an encoded PNG that
 * is read back. The PNG route supplies the expected result, so the direct route has to agree with
 * it in format, size and every texel. AllAlphaLevels makes the source picture, and TexelCases
 * crosses the picture formats with several target sizes. The remaining tests cover null pictures
 * and empty sizes, which give no texture.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/tests/layer_scene.h"

namespace kav::layers {
namespace {

using namespace testing;

// Every alpha level along a row, each row with other colours, so both straight and premultiplied
// pixels of every alpha level and many colour values occur.
QImage AllAlphaLevels(QImage::Format format) {
    // The width of 256 lets x serve as the alpha value from 0 to 255. At x = 10, y = 1 the pixel
    // has red 70 + 31 = 101, green 258 & 0xFF = 2, blue 53 and alpha 10.
    QImage straight(256, 9, QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        // Format_ARGB32 stores one QRgb per pixel, which is what makes this cast valid. The
        // conversion to the wanted format must therefore come after the filling.
        auto* row = reinterpret_cast<QRgb*>(straight.scanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            row[x] = qRgba((x * 7 + y * 31) & 0xFF, (255 - x + y * 13) & 0xFF, (x * y * 5 + 3) & 0xFF, x);
    }
    return straight.convertToFormat(format);
}

struct TexelCase {
    QImage::Format format;
    int width, height;  // 0: the picture's own size
};

// GoogleTest needs a distinct name for each case and accepts only letters, digits and underscores,
// so the format appears as its number, as in "format5_261x12".
std::string TexelCaseName(const ::testing::TestParamInfo<TexelCase>& info) {
    const TexelCase& c = info.param;
    return "format" + std::to_string(static_cast<int>(c.format)) + "_" + std::to_string(c.width) + "x" +
           std::to_string(c.height);
}

class DirectTexture : public ::testing::TestWithParam<TexelCase> {};

// The texture made straight from a drawn picture holds what the encoded round trip gave: the same
// format, size and texels, for every alpha level, in every picture format, placed the same way.
TEST_P(DirectTexture, HoldsTheTexelsOfTheEncodedRoundTrip) {
    const TexelCase c = GetParam();
    const QImage picture = AllAlphaLevels(c.format);
    auto device = PlayerDevice(8, 8);
    const TexturePtr trip = TextureFromPicture(*device, EncodePng(picture), c.width, c.height);
    const TexturePtr direct = TextureFromImage(*device, picture, c.width, c.height);
    ASSERT_TRUE(trip);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->format(), trip->format());
    // These stop the test on a mismatch, because the loop below uses one size to read both
    // pictures.
    ASSERT_EQ(direct->width(), trip->width());
    ASSERT_EQ(direct->height(), trip->height());
    const QImage want = d3d::SurfaceToImage(trip->surface());
    const QImage got = d3d::SurfaceToImage(direct->surface());
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (want.pixel(x, y) == got.pixel(x, y)) continue;
            // Counts every difference but keeps the place of the first, so a failure gives one
            // readable message instead of thousands.
            if (differing++ == 0) first = QPoint(x, y);
        }
    }
    // The message is built only on failure. With no difference, first is still (-1, -1), and
    // pixel() is not called with it.
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y() << ": " << std::hex
                            << got.pixel(first) << " for " << want.pixel(first);
}

constexpr QImage::Format kFormats[] = {QImage::Format_ARGB32_Premultiplied,
                                       QImage::Format_ARGB32,
                                       QImage::Format_RGB32,
                                       QImage::Format_RGB888,
                                       QImage::Format_RGB16,
                                       QImage::Format_Grayscale8,
                                       QImage::Format_Indexed8,
                                       QImage::Format_Mono,
                                       QImage::Format_Alpha8,
                                       QImage::Format_RGBA8888,
                                       QImage::Format_RGBA8888_Premultiplied,
                                       QImage::Format_RGBA64,
                                       QImage::Format_RGBA64_Premultiplied,
                                       QImage::Format_A2RGB30_Premultiplied};

// Gives 14 formats times 4 sizes, 56 cases. Against the 256 x 9 source, 261 x 12 leaves a border,
// 250 x 4 cuts both ways, and 300 x 7 is wider but shorter.
std::vector<TexelCase> TexelCases() {
    std::vector<TexelCase> cases;
    // Own size, larger (bordered), smaller (cut off) and one of each.
    const int sizes[][2] = {{0, 0}, {261, 12}, {250, 4}, {300, 7}};
    for (const QImage::Format format : kFormats) {
        for (const auto& size : sizes)
            cases.push_back({format, size[0], size[1]});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, DirectTexture, ::testing::ValuesIn(TexelCases()), TexelCaseName);

TEST(DirectTexture, NullPictureGivesNoTexture) {
    auto device = PlayerDevice(8, 8);
    EXPECT_FALSE(TextureFromImage(*device, QImage()));
    // An explicit size does not help: a null picture must not turn into a blank 4 x 4 texture.
    EXPECT_FALSE(TextureFromImage(*device, QImage(), 4, 4));
}

TEST(TransparentTexture, IsClearOfTheGivenSizeOrNoneForAnEmptySize) {
    auto device = PlayerDevice(8, 8);
    // The expected texture comes from a blank picture sent through the PNG route, so format and
    // texels are held to the same standard as above.
    QImage blank(13, 5, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    const TexturePtr trip = TextureFromPicture(*device, EncodePng(blank));
    const TexturePtr texture = TransparentTexture(*device, 13, 5);
    ASSERT_TRUE(trip);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->format(), trip->format());
    EXPECT_EQ(d3d::SurfaceToImage(texture->surface()), d3d::SurfaceToImage(trip->surface()));
    EXPECT_EQ(texture->width(), 13);
    EXPECT_EQ(texture->height(), 5);
    // Agreeing with the other route does not show that the texels are clear, so each one is also
    // compared with zero.
    const QImage texels = d3d::SurfaceToImage(texture->surface());
    for (int y = 0; y < texels.height(); ++y) {
        for (int x = 0; x < texels.width(); ++x)
            ASSERT_EQ(texels.pixel(x, y), 0u) << x << "," << y;
    }
    EXPECT_FALSE(TransparentTexture(*device, 0, 5));
    // A negative side counts as empty, just like a zero one.
    EXPECT_FALSE(TransparentTexture(*device, 5, -1));
}

}  // namespace
}  // namespace kav::layers
