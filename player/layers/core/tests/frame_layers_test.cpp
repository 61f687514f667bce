/*
 * Draws borders and rectangles on a small test device and reads back the frame, so the layers are
 * checked by the pixels they set as well as by their vertices. Create comes first, then
 * Initialize, which works from the stored values, then Render, which needs the buffer Initialize
 * made. Render is expected to answer 1 even when nothing is drawn, so the frame has to show the
 * difference.
 */
#include <gtest/gtest.h>

#include "player/layers/core/border_layer.h"
#include "player/layers/core/rectangle_layer.h"
#include "player/layers/core/tests/layer_scene.h"

namespace kav::layers {
namespace {

using namespace testing;

// cx and cy are the right and bottom edges, not sizes, and the pixels on them are outside.
struct BorderCase {
    int x, y, cx, cy, border;
};

class BorderRing : public ::testing::TestWithParam<BorderCase> {};

// The ring covers the outer rectangle minus the rectangle inset by the width, nothing else.
TEST_P(BorderRing, SetsExactlyTheRingPixels) {
    const BorderCase c = GetParam();
    auto device = PlayerDevice(20, 20);
    TVD3D_FrameBorder border;
    border.Create({device, c.x, c.y, c.cx, c.cy, 255, 0x0000FF, c.border});
    border.Initialize();
    EXPECT_EQ(border.Render(), 1);
    const QImage frame = Frame(*device);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool outer = x >= c.x && x < c.cx && y >= c.y && y < c.cy;
            const bool inner =
                x >= c.x + c.border && x < c.cx - c.border && y >= c.y + c.border && y < c.cy - c.border;
            const uint32_t expected = outer && !inner ? 0xFFFF0000u : 0u;
            ASSERT_EQ(frame.pixel(x, y), expected) << x << "," << y;
        }
    }
}

// A border of 2 in a 10 x 10 area sets 100 - 36 = 64 pixels. With a border of 0 the inner
// rectangle equals the outer one, so nothing may be set.
INSTANTIATE_TEST_SUITE_P(Rings, BorderRing,
                         ::testing::Values(BorderCase{5, 5, 15, 15, 2}, BorderCase{0, 0, 20, 20, 1},
                                           BorderCase{3, 4, 17, 12, 3}, BorderCase{5, 5, 15, 15, 0}));

TEST(BorderLayer, VerticesWalkTheRingWithTheColour) {
    auto device = PlayerDevice(20, 20);
    TVD3D_FrameBorder border;
    border.Create({device, 5, 5, 15, 15, 200, 0x332211, 2});
    border.Initialize();
    // Pairs of an outer and an inner corner, from the top left down, along the bottom and up the
    // right side; the first pair comes again to close the ring.
    const float expected[10][2] = {{5, 5},   {7, 7},  {5, 15}, {7, 13}, {15, 15},
                                   {13, 13}, {15, 5}, {13, 7}, {5, 5},  {7, 7}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(border.vertices()[i].x, expected[i][0]) << i;
        EXPECT_EQ(border.vertices()[i].y, expected[i][1]) << i;
        EXPECT_EQ(border.vertices()[i].rhw, 1.0f);
        // Alpha 200 is 0xC8, and the 0x00BBGGRR colour 0x332211 turns into red 0x11, green 0x22,
        // blue 0x33.
        EXPECT_EQ(border.vertices()[i].color, 0xC8112233u);
    }
    ASSERT_TRUE(border.vertex_buffer());
    EXPECT_EQ(border.vertex_buffer()->length(), 200u);
    EXPECT_EQ(border.vertex_buffer()->fvf(), 0x44u);
}

TEST(BorderLayer, WiderThanHalfTheAreaStillDraws) {
    auto device = PlayerDevice(20, 20);
    TVD3D_FrameBorder border;
    // A width of 8 in a 10 wide area puts the inner left edge at 8 and the inner right edge at 2;
    // they cross, and still all 8 triangles are drawn.
    border.Create({device, 0, 0, 10, 10, 255, 0xFFFFFF, 8});
    border.Initialize();
    EXPECT_EQ(border.Render(), 1);
    EXPECT_EQ(device->TrianglesDrawn(), 8u);
}

TEST(BorderLayer, DeviceLossDrawsNothingUntilReset) {
    auto device = PlayerDevice(20, 20);
    TVD3D_FrameBorder border;
    border.Create({device, 0, 0, 10, 10, 255, 0x00FF00, 2});
    border.Initialize();
    device->RaiseDeviceLost();
    // The layer gives up its buffer before the device is reset and makes it again only in
    // ondevicereset; the Render between finds no buffer and leaves the frame untouched.
    border.ondevicelost();
    ResetDevice(*device, 20, 20);
    EXPECT_EQ(border.Render(), 1);
    EXPECT_EQ(Frame(*device).pixel(0, 0), 0u);
    border.ondevicereset();
    EXPECT_EQ(border.Render(), 1);
    EXPECT_EQ(Frame(*device).pixel(0, 0), 0xFF00FF00u);
}

struct RectangleCase {
    int alphaPercent;
    bool hasBuffer;
    uint32_t vertexColour;
    uint32_t pixel;  // premultiplied, over transparent
};

class RectangleAlpha : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleAlpha, VertexAlphaFromPercent) {
    const RectangleCase c = GetParam();
    auto device = PlayerDevice(10, 10);
    TVD3D_FrameRectangle rect;
    rect.Create({device, 2, 2, 8, 8, c.alphaPercent, 0x0000FF});
    rect.Initialize();
    EXPECT_EQ(static_cast<bool>(rect.vertex_buffer()), c.hasBuffer);
    if (c.hasBuffer) {
        EXPECT_EQ(rect.vertex_buffer()->length(), 80u);
        for (const TFrameVertex& v : rect.vertices()) {
            EXPECT_EQ(v.color, c.vertexColour);
            EXPECT_EQ(v.rhw, 2.0f);
            EXPECT_EQ(v.z, 0.5f);
        }
    }
    EXPECT_EQ(rect.Render(), 1);
    const QImage frame = Frame(*device);
    EXPECT_EQ(frame.pixel(4, 4), c.pixel);
    EXPECT_EQ(frame.pixel(8, 8), 0u);
    EXPECT_EQ(frame.pixel(1, 4), 0u);
}

// 50 percent gives alpha 128 (0x80) from 127.5, which also scales the premultiplied red to 0x80. 0
// makes no buffer at all, and 255 counts as 100.
INSTANTIATE_TEST_SUITE_P(Percent, RectangleAlpha,
                         ::testing::Values(RectangleCase{50, true, 0x80FF0000u, 0x80800000u},
                                           RectangleCase{0, false, 0, 0u},
                                           RectangleCase{100, true, 0xFFFF0000u, 0xFFFF0000u},
                                           RectangleCase{255, true, 0xFFFF0000u, 0xFFFF0000u}));

TEST(RectangleLayer, DeviceLossDrawsNothingUntilReset) {
    auto device = PlayerDevice(10, 10);
    TVD3D_FrameRectangle rect;
    rect.Create({device, 0, 0, 10, 10, 100, 0x00FF00});
    rect.Initialize();
    device->RaiseDeviceLost();
    rect.ondevicelost();
    EXPECT_EQ(rect.Render(), 1);
    ResetDevice(*device, 10, 10);
    // Resetting the device alone does not bring the rectangle back.
    EXPECT_EQ(rect.Render(), 1);
    EXPECT_EQ(Frame(*device).pixel(5, 5), 0u);
    rect.ondevicereset();
    rect.Render();
    EXPECT_EQ(Frame(*device).pixel(5, 5), 0xFF00FF00u);
}

}  // namespace
}  // namespace kav::layers
