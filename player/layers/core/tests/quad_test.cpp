/*
 * Checks the vertex data of a textured quad down to its bytes, then what it covers when drawn.
 * ExpectedQuadBytes works out the layout on its own, without calling MakeQuadVertices, so an error
 * in one is not repeated in the other. The static layer must hold the same bytes, and a last test
 * covers the sizes of textures made from encoded pictures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/layers/core/static_picture_layer.h"
#include "player/layers/core/tests/layer_scene.h"

namespace kav::layers {
namespace {

using namespace testing;

// The 112 bytes of a quad written field by field: x, y, z, rhw, colour, u, v per vertex.
std::vector<std::byte> ExpectedQuadBytes(int x, int y, int cx, int cy, uint32_t colour) {
    // The texture coordinates are shifted by half a pixel of the quad's size. For 10, 20, 110, 70
    // the quad is 100 x 50, so the shifts are 0.005 and 0.01 and the bottom right corner gets u =
    // 1.005 and v = 1.01.
    const float w = static_cast<float>(cx - x), h = static_cast<float>(cy - y);
    // The corners run clockwise from the top left. Another order would change the bytes even if it
    // covered the same area.
    const float rows[4][4] = {{static_cast<float>(x), static_cast<float>(y), 0.5f / w, 0.5f / h},
                              {static_cast<float>(cx), static_cast<float>(y), 1 + 0.5f / w, 0.5f / h},
                              {static_cast<float>(cx), static_cast<float>(cy), 1 + 0.5f / w, 1 + 0.5f / h},
                              {static_cast<float>(x), static_cast<float>(cy), 0.5f / w, 1 + 0.5f / h}};
    std::vector<std::byte> bytes;
    // Copies exactly four bytes, which fits because both the floats and the colour are 32 bits
    // wide. Four vertices of seven such fields make the 112 bytes.
    auto put = [&](const void* p) {
        const auto* b = static_cast<const std::byte*>(p);
        bytes.insert(bytes.end(), b, b + 4);
    };
    for (const auto& r : rows) {
        const float z = 0.5f, rhw = 1.0f;
        put(&r[0]);
        put(&r[1]);
        put(&z);
        put(&rhw);
        put(&colour);
        put(&r[2]);
        put(&r[3]);
    }
    return bytes;
}

struct QuadCase {
    int x, y, cx, cy;
};

class QuadBuffer : public ::testing::TestWithParam<QuadCase> {};

TEST_P(QuadBuffer, IsByteExact) {
    const QuadCase c = GetParam();
    auto device = PlayerDevice(8, 8);
    auto buffer = CreateQuadBuffer(*device, MakeQuadVertices(c.x, c.y, c.cx, c.cy, 0xFFFF0000u));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->length(), 112u);
    EXPECT_EQ(buffer->fvf(), 0x144u);
    EXPECT_EQ(buffer->pool(), d3d::Pool::Default);
    EXPECT_EQ(buffer->usage(), d3d::kUsageWriteOnly);
    EXPECT_EQ(buffer->Read(), ExpectedQuadBytes(c.x, c.y, c.cx, c.cy, 0xFFFF0000u));
}

// The last case starts left of the target and is 1920 x 1080, so a negative corner must go into
// the vertices unclipped.
INSTANTIATE_TEST_SUITE_P(Rects, QuadBuffer,
                         ::testing::Values(QuadCase{0, 0, 100, 50}, QuadCase{10, 20, 110, 70},
                                           QuadCase{3, 4, 4, 5},  // 1 x 1: shifts of 0.5
                                           QuadCase{-5, 7, 1915, 1087}));

TEST(QuadBuffer, WidthOneGivesHalfTexelShiftAndCoversOnePixel) {
    // The quad is one pixel wide, so the shift is 0.5 / 1 and u runs from 0.5 to 1.5.
    const TQuadVertices v = MakeQuadVertices(3, 4, 4, 5, 0xFFFF0000u);
    EXPECT_EQ(v[0].u, 0.5f);
    EXPECT_EQ(v[1].u, 1.5f);
    auto device = PlayerDevice(8, 8);
    auto texture = std::shared_ptr<d3d::Texture>();
    ASSERT_EQ(d3d::CreateTextureFromImage(*device, Solid(1, 1, 0xFF00FF00u), d3d::Pool::Managed, texture),
              d3d::kOk);
    ASSERT_EQ(DrawTexturedQuad(*device, CreateQuadBuffer(*device, v), texture), d3d::kOk);
    const QImage frame = Frame(*device);
    // Counting over the whole frame also catches a second pixel drawn beside the right one.
    int covered = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            covered += frame.pixel(x, y) == 0xFF00FF00u ? 1 : 0;
    }
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(frame.pixel(3, 4), 0xFF00FF00u);
}

TEST(QuadBuffer, StaticLayerKeepsTheSameBytes) {
    auto device = PlayerDevice(8, 8);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 10, 20, 110, 70, kNoColorKey, 1.0f});
    // Builds the buffer from the rectangle alone; no picture has been loaded yet. Opacity 1.0
    // gives the colour's top byte 0xFF.
    layer.Initialize();
    ASSERT_TRUE(layer.vertex_buffer());
    EXPECT_EQ(layer.vertex_buffer()->Read(), ExpectedQuadBytes(10, 20, 110, 70, 0xFFFF0000u));
}

}  // namespace
}  // namespace kav::layers

namespace kav::layers {
namespace {

TEST(LayerTexture, OwnSizeOrLayerSize) {
    auto device = testing::PlayerDevice(4, 4);
    const QByteArray png = EncodePng(testing::Solid(3, 2, 0xFF00FF00u));
    const TexturePtr own = TextureFromPicture(*device, png);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width(), 3);
    EXPECT_EQ(own->height(), 2);
    const TexturePtr layerSized = TextureFromPicture(*device, png, 5, 4);
    ASSERT_TRUE(layerSized);
    EXPECT_EQ(layerSized->width(), 5);
    EXPECT_EQ(layerSized->format(), d3d::Format::A8R8G8B8);
    // Bytes that are not a picture give an empty pointer, so callers have to check the result.
    EXPECT_FALSE(TextureFromPicture(*device, QByteArray("junk")));
}

}  // namespace
}  // namespace kav::layers
