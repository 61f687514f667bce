/*
 * Encodes small pictures in memory and reads them back through the image-information and
 * texture-creation calls, checking the reported size and formats and the exact pixels stored. PNG
 * and BMP keep their pixels without loss, so results can be compared for equality. The texture
 * tests each make their own device, and no state passes between tests.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

std::vector<uint8_t> Encode(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.begin(), bytes.end()};
}

TEST(D3dx, ReadsImageInformation) {
    QImage withAlpha(5, 3, QImage::Format_ARGB32);
    withAlpha.fill(0x80FF0000u);
    ImageInfo info;
    ASSERT_EQ(GetImageInfoFromFileInMemory(Encode(withAlpha), info), kOk);
    EXPECT_EQ(info.Width, 5);
    EXPECT_EQ(info.Height, 3);
    EXPECT_EQ(info.Format, Format::A8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, ImageFileFormat::Png);

    // A picture without an alpha channel is reported as X8R8G8B8, where the translucent PNG above
    // gave A8R8G8B8.
    ASSERT_EQ(GetImageInfoFromFileInMemory(Encode(QImage(2, 2, QImage::Format_RGB32), "BMP"), info), kOk);
    EXPECT_EQ(info.Format, Format::X8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, ImageFileFormat::Bmp);

    const std::vector<uint8_t> junk = {1, 2, 3, 4};
    EXPECT_EQ(GetImageInfoFromFileInMemory(junk, info), kInvalidCall);
}

TEST(D3dx, TextureFromPngIsPremultipliedAndKeyed) {
    auto device = MakeDevice(4, 4);
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80FF0000u);  // half-transparent red
    image.setPixel(1, 0, 0xFFFF0000u);  // the key colour
    image.setPixel(2, 0, 0xFF00FF00u);
    std::shared_ptr<Texture> t;
    ImageInfo info;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, Encode(image), kSizeFromFile, kSizeFromFile,
                                              kUsageNone, Format::Unknown, Pool::Managed, TextureFilter::None,
                                              0xFFFF0000u, &info, t),
              kOk);
    ASSERT_EQ(t->width(), 3);
    // Colour is multiplied by alpha: red 0xFF * 0x80 / 0xFF = 0x80, with alpha itself kept.
    EXPECT_EQ(Pixel(t->surface(), 0, 0), 0x80800000u);
    // The key is compared with alpha included: this pixel equals 0xFFFF0000 and becomes zero,
    // while the red at alpha 0x80 beside it stays.
    EXPECT_EQ(Pixel(t->surface(), 1, 0), 0u);
    EXPECT_EQ(Pixel(t->surface(), 2, 0), 0xFF00FF00u);
}

TEST(D3dx, TextureOfAnotherSizeIsScaledOrPlaced) {
    auto device = MakeDevice(4, 4);
    const auto png = Encode(SolidImage(2, 2, 0xFF0000FFu));
    std::shared_ptr<Texture> scaled, placed;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, png, 4, 4, kUsageNone, Format::A8R8G8B8, Pool::Managed,
                                              TextureFilter::Linear, 0, nullptr, scaled),
              kOk);
    EXPECT_EQ(Pixel(scaled->surface(), 3, 3), 0xFF0000FFu);
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, png, 4, 4, kUsageNone, Format::A8R8G8B8, Pool::Managed,
                                              TextureFilter::None, 0, nullptr, placed),
              kOk);
    EXPECT_EQ(Pixel(placed->surface(), 1, 1), 0xFF0000FFu);
    // Without a filter the 2 x 2 picture keeps its size at the top left, so (1, 1) is its last
    // pixel and (3, 3) lies outside it, transparent black.
    EXPECT_EQ(Pixel(placed->surface(), 3, 3), 0u);
}

}  // namespace
}  // namespace kav::d3d
