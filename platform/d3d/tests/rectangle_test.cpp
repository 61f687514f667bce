// Quads that are axis-aligned rectangles are drawn as whole rows: the same pixels, with the same
// colours, as their two triangles drawn one after the other, for fans and strips, whole and
// fractional corners, corners off the target and any number of drawing threads.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

constexpr int kW = 48;
constexpr int kH = 32;

struct Corners {
    float x0, y0, x1, y1;
};

// A quad with a different colour at each corner and texture coordinates that scale the picture, so
// that every pixel goes through the interpolated attributes.
std::vector<QuadVertex> Quad(const Corners& c, bool strip) {
    const QuadVertex tl{c.x0, c.y0, 0.5f, 1, 0xFFFF0000u, 0.1f, 0.2f};
    const QuadVertex tr{c.x1, c.y0, 0.5f, 1, 0xC000FF00u, 0.9f, 0.2f};
    const QuadVertex br{c.x1, c.y1, 0.5f, 1, 0x800000FFu, 0.9f, 0.7f};
    const QuadVertex bl{c.x0, c.y1, 0.5f, 1, 0xFFFFFFFFu, 0.1f, 0.7f};
    return strip ? std::vector<QuadVertex>{tl, tr, bl, br} : std::vector<QuadVertex>{tl, tr, br, bl};
}

QImage Draw(const std::vector<QuadVertex>& quad, PrimitiveType type, PixelPaths paths, int threads) {
    auto device = MakeDevice(kW, kH);
    RenderStates states = RenderStates::Player();
    states.colorOp = TextureOp::Modulate;
    device->SetRenderStates(states);
    device->SetPixelPaths(paths);
    device->SetDrawThreads(threads);
    auto texture = TextureOf(*device, CoordinateImage(8, 8, 5));
    auto vb = MakeBuffer(*device, quad);
    device->Clear({}, 0xFF203040u);
    device->SetTexture(texture);
    device->SetStreamSource(vb, 0, sizeof(QuadVertex));
    device->SetFVF(kFvfTexturedQuad);
    EXPECT_EQ(device->DrawPrimitive(type, 0, 2), kOk);
    Surface& target = *device->GetRenderTarget();
    QImage out(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            out.setPixel(x, y, Pixel(target, x, y));
    return out;
}

TEST(Rectangles, RowsCoverAndColourLikeTheirTwoTriangles) {
    const Corners cases[] = {
        {2, 3, 40, 29}, {0.5f, 0.25f, 30.7f, 19.5f}, {-3.2f, 2, 12, 40.5f}, {10.5f, 7.5f, 11.5f, 8.5f},
        {0, 0, kW, kH},
    };
    for (const Corners& c : cases) {
        for (const bool strip : {false, true}) {
            const auto quad = Quad(c, strip);
            const PrimitiveType type = strip ? PrimitiveType::TriangleStrip : PrimitiveType::TriangleFan;
            const QImage triangles = Draw(quad, type, PixelPaths::Scalar, 1);
            EXPECT_EQ(Draw(quad, type, PixelPaths::Vector, 1), triangles)
                << c.x0 << "," << c.y0 << " strip " << strip;
            EXPECT_EQ(Draw(quad, type, PixelPaths::Vector, 4), triangles)
                << c.x0 << "," << c.y0 << " strip " << strip;
        }
    }
}

TEST(Rectangles, APairThatIsNoRectangleIsDrawnAsTriangles) {
    // A fan whose second triangle folds back over the first: both triangles are drawn.
    std::vector<QuadVertex> quad = Quad({4, 4, 30, 20}, false);
    std::swap(quad[2], quad[3]);
    EXPECT_EQ(Draw(quad, PrimitiveType::TriangleFan, PixelPaths::Vector, 1),
              Draw(quad, PrimitiveType::TriangleFan, PixelPaths::Scalar, 1));
}

}  // namespace
}  // namespace kav::d3d
