// Textured quads drawn scaled go through the pixel library's filters and give the picture of the
// device's per-pixel stage: each channel within four levels for bilinear filtering (the library's
// weights have 7 bits and its sums are cut, not rounded) and within two for nearest sampling (the
// alpha and the blend are rounded apart); clamped and wrapped, copied and laid over a translucent
// picture at a partial alpha.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

constexpr int kW = 64;
constexpr int kH = 40;

QImage Picture() {
    QImage image(13, 9, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgba((x * 97 + y * 13) % 256, (y * 71) % 256, (x * y * 31) % 256,
                                 (x + y) % 3 == 0 ? 255 : (x * 40 + y * 20) % 256));
    return image;
}

struct Case {
    float x0, y0, x1, y1;  // the quad
    float u0, v0, u1, v1;  // its texture coordinates
    TextureFilter filter;
    TextureAddress address;
    bool blend;
    uint32_t diffuse;
};

QImage Draw(const Case& c, PixelPaths paths) {
    auto device = MakeDevice(kW, kH);
    RenderStates states = RenderStates::Player();
    states.magFilter = states.minFilter = c.filter;
    states.addressU = states.addressV = c.address;
    states.alphaBlend = c.blend;
    device->SetRenderStates(states);
    device->SetPixelPaths(paths);
    auto background = TextureOf(*device, CoordinateImage(kW, kH, 3));
    auto picture = TextureOf(*device, Picture());
    device->Clear({}, 0x80402010u);
    EXPECT_EQ(DrawQuad(*device, MakeBuffer(*device, TexturedQuad(0, 0, kW, kH, 0x80FFFFFFu)), background),
              kOk);
    const std::vector<QuadVertex> quad = {{c.x0, c.y0, 0.5f, 1, c.diffuse, c.u0, c.v0},
                                          {c.x1, c.y0, 0.5f, 1, c.diffuse, c.u1, c.v0},
                                          {c.x1, c.y1, 0.5f, 1, c.diffuse, c.u1, c.v1},
                                          {c.x0, c.y1, 0.5f, 1, c.diffuse, c.u0, c.v1}};
    EXPECT_EQ(DrawQuad(*device, MakeBuffer(*device, quad), picture), kOk);
    return SurfaceImage(*device->GetRenderTarget(), kW, kH);
}

TEST(ScaledRows, ScaledQuadsLookLikeThePerPixelStage) {
    using enum TextureFilter;
    using enum TextureAddress;
    const Case cases[] = {
        {2, 3, 60, 37, 0, 0, 1, 1, Linear, Clamp, true, 0xB3FFFFFFu},               // enlarged
        {5, 4, 11, 9, 0, 0, 1, 1, Linear, Clamp, true, 0xFFFFFFFFu},                // reduced
        {0, 0, kW, kH, -0.3f, 0.2f, 2.1f, 1.7f, Linear, Wrap, false, 0xFFFFFFFFu},  // wrapped, copied
        {0.5f, 1.5f, 50.5f, 33.5f, 0.1f, 0, 0.9f, 1, Linear, Clamp, true, 0x66FFFFFFu},
        {2, 3, 60, 37, 0, 0, 1, 1, Point, Clamp, true, 0xB3FFFFFFu},
        {0.5f, 0.5f, 26.5f, 18.5f, 0, 0, 1, 1, Point, Clamp, true, 0xFFFFFFFFu},  // twice
        {0, 0, kW, kH, -1, -1, 2, 2, Point, Wrap, false, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        const QImage rows = Draw(c, PixelPaths::Vector);
        const QImage pixels = Draw(c, PixelPaths::Scalar);
        EXPECT_LE(LargestDifference(rows, pixels), c.filter == TextureFilter::Linear ? 4 : 2)
            << c.x0 << "," << c.y0 << " filter " << static_cast<int>(c.filter);
    }
}

}  // namespace
}  // namespace kav::d3d
