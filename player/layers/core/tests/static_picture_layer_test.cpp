/*
 * Exercises the static picture layer from creation to drawing: fitting the picture into its
 * rectangle, opacity, colour key, device loss and failed loads. The usual path is Create with the
 * device and rectangle, Initialize for the quad, loadpng for the texture, then Transition_Render.
 * loadpng and Transition_Render answer 0 on success and 1 on failure. After a device loss the
 * layer draws again only once both the device and the layer have been reset.
 */
#include <gtest/gtest.h>

#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/static_picture_layer.h"
#include "player/layers/core/tests/layer_scene.h"

namespace kav::layers {
namespace {

using namespace testing;

struct FitCase {
    int pictureW, pictureH;
    int x, y, cx, cy;
    bool aspect;
    float left, top, right, bottom;  // expected quad
};

class StaticFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(StaticFit, PlacesTheQuad) {
    const FitCase c = GetParam();
    auto device = PlayerDevice(300, 300);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, c.x, c.y, c.cx, c.cy, kNoColorKey, 1.0f});
    // Set before the load, because the quad can be fitted only when the picture's size is known.
    layer.set_aspect_ratio(c.aspect);
    layer.set_transprent_clr(kNoColorKey);
    layer.Initialize();
    ASSERT_EQ(layer.loadpng(Solid(c.pictureW, c.pictureH, 0xFF0000FFu)), 0);
    EXPECT_EQ(layer.bmp_width(), c.pictureW);
    EXPECT_EQ(layer.bmp_height(), c.pictureH);
    const TQuadVertices& v = layer.vertices();
    EXPECT_EQ(v[0].x, c.left);
    EXPECT_EQ(v[0].y, c.top);
    EXPECT_EQ(v[2].x, c.right);
    EXPECT_EQ(v[2].y, c.bottom);
    // The half-pixel shift follows the fitted quad and not the layer's rectangle. In the first
    // case the quad is 100 x 50, so u starts at 0.005 and v ends at 1.01.
    EXPECT_EQ(v[0].u, 0.5f / (c.right - c.left));
    EXPECT_EQ(v[2].v, 1 + 0.5f / (c.bottom - c.top));
}

// With the aspect kept, the picture is scaled to the tighter side and centred. 200 x 100 in 100 x
// 100 becomes 100 x 50 with (100 - 50) / 2 = 25 above it. Small pictures grow too: 30 x 10 in the
// 60 x 40 area at 5, 5 becomes 60 x 20, from 15 to 35. Without the aspect the rectangle is filled.
INSTANTIATE_TEST_SUITE_P(Examples, StaticFit,
                         ::testing::Values(FitCase{200, 100, 0, 0, 100, 100, true, 0, 25, 100, 75},
                                           FitCase{100, 200, 0, 0, 100, 100, true, 25, 0, 75, 100},
                                           FitCase{100, 100, 10, 10, 110, 60, true, 35, 10, 85, 60},
                                           FitCase{100, 100, 0, 0, 100, 100, true, 0, 0, 100, 100},
                                           FitCase{200, 100, 0, 0, 100, 100, false, 0, 0, 100, 100},
                                           FitCase{30, 10, 5, 5, 65, 45, true, 5, 15, 65, 35}));

struct AlphaCase {
    float alpha;
    uint32_t diffuse;
};

class StaticAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(StaticAlpha, VertexAlphaCarriesTheOpacity) {
    auto device = PlayerDevice(4, 4);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 0, 0, 4, 4, kNoColorKey, GetParam().alpha});
    layer.Initialize();
    for (const TBmpVertex& v : layer.vertices())
        EXPECT_EQ(v.color, GetParam().diffuse);
}

// The opacity goes into the top byte, rounded and not cut off: 0.5 of 255 is 127.5 and gives 0x80,
// and 0.25 is 63.75 and gives 0x40. The red below it stays the same.
INSTANTIATE_TEST_SUITE_P(Values, StaticAlpha,
                         ::testing::Values(AlphaCase{0.5f, 0x80FF0000u}, AlphaCase{1.0f, 0xFFFF0000u},
                                           AlphaCase{0.0f, 0x00FF0000u}, AlphaCase{0.25f, 0x40FF0000u}));

TEST(StaticPictureLayer, DrawsThePictureAtItsOpacity) {
    auto device = PlayerDevice(8, 8);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 2, 2, 6, 6, kNoColorKey, 0.5f});
    // Loading before Initialize builds the quad itself.
    ASSERT_EQ(layer.loadpng(Solid(4, 4, 0xFFFF0000u)), 0);
    // A static picture has no transition to wait for, so a successful load marks it complete at
    // once.
    EXPECT_TRUE(layer.TranstionsComplete);
    EXPECT_TRUE(layer.render_finish);
    EXPECT_EQ(layer.GetCurtexture(), layer.BMP_Texture());
    ASSERT_EQ(layer.Transition_Render(), 0);
    const QImage frame = Frame(*device);
    EXPECT_EQ(frame.pixel(3, 3), 0x80800000u);  // premultiplied half red
    // The rectangle from 2 to 6 covers pixels 2 to 5, as its right and bottom edges are exclusive.
    // Pixel 1 lies just before it and pixel 6 just after.
    EXPECT_EQ(frame.pixel(1, 1), 0u);
    EXPECT_EQ(frame.pixel(6, 6), 0u);
}

// The two colours use opposite byte orders: a GDI colour keeps red in its lowest byte, a QRgb
// keeps blue there. So 0x0000FF as a key means the pixel 0xFFFF0000.
struct KeyCase {
    int32_t gdiKey;
    QRgb pixel;
    bool keyedOut;
};

class StaticColourKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(StaticColourKey, KeysOutExactlyTheOpaqueColour) {
    const KeyCase c = GetParam();
    auto device = PlayerDevice(2, 2);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 0, 0, 2, 2, c.gdiKey, 1.0f});
    layer.Initialize();
    ASSERT_EQ(layer.loadpng(Solid(2, 2, c.pixel)), 0);
    ASSERT_EQ(layer.Transition_Render(), 0);
    // A keyed-out picture leaves the cleared target untouched, so a zero pixel means the key
    // matched.
    EXPECT_EQ(Frame(*device).pixel(1, 1) == 0u, c.keyedOut);
}

INSTANTIATE_TEST_SUITE_P(Keys, StaticColourKey,
                         ::testing::Values(KeyCase{0x0000FF, 0xFFFF0000u, true},   // GDI red keys out red
                                           KeyCase{0x0000FF, 0xFF0000FFu, false},  // but not blue
                                           KeyCase{0xFF0000, 0xFF0000FFu, true},   // GDI blue keys out blue
                                           KeyCase{kNoColorKey, 0xFFFF0000u, false},  // no key
                                           KeyCase{0x0000FF, 0xFFFE0000u, false}));   // exact colour only

struct KeyedTexelCase {
    QImage::Format format;
    int32_t gdiKey;
};

class StaticKeyedTexels : public ::testing::TestWithParam<KeyedTexelCase> {};

// The layer's texture holds what an encoded copy keyed by the device's picture reader gave: keyed
// pixels transparent in a picture with alpha, black in an opaque one, translucent pixels kept.
TEST_P(StaticKeyedTexels, MatchTheKeyedEncodedPicture) {
    const KeyedTexelCase c = GetParam();
    QImage straight(4, 2, QImage::Format_ARGB32);
    // Holds the key colour opaque (twice), the same red at half alpha and a red one step off, next
    // to unrelated, translucent and empty pixels. Only an exact, opaque match may be keyed.
    const QRgb pixels[] = {0xFFFF0000u, 0x80FF0000u, 0xFF00FF00u, 0x00000000u,
                           0xFFFF0000u, 0x40102030u, 0xFFFE0000u, 0xFF0000FFu};
    for (int i = 0; i < 8; ++i)
        straight.setPixel(i % 4, i / 4, pixels[i]);
    // Converted after the pixels are set, so all formats start from the same values. An opaque
    // format drops the alpha here, before the layer sees the picture.
    const QImage picture = straight.convertToFormat(c.format);
    auto device = PlayerDevice(4, 2);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 0, 0, 4, 2, c.gdiKey, 1.0f});
    layer.set_transprent_clr(c.gdiKey);
    layer.Initialize();
    ASSERT_EQ(layer.loadpng(picture), 0);
    const QByteArray png = EncodePng(picture);
    TexturePtr want;
    // The expected texture is read from the PNG with the same key, passed through ColorKeyOf
    // because the reader takes the key in another form than the layer does.
    ASSERT_EQ(d3d::CreateTextureFromFileInMemoryEx(
                  *device, std::span(reinterpret_cast<const uint8_t*>(png.constData()), png.size()), 0, 0,
                  d3d::kUsageNone, d3d::Format::Unknown, d3d::Pool::Managed, d3d::TextureFilter::None,
                  ColorKeyOf(c.gdiKey), nullptr, want),
              d3d::kOk);
    ASSERT_TRUE(layer.GetCurtexture());
    // Checked apart from the texels, since a picture with alpha and an opaque one need different
    // texture formats.
    EXPECT_EQ(layer.GetCurtexture()->format(), want->format());
    EXPECT_EQ(d3d::SurfaceToImage(layer.GetCurtexture()->surface()), d3d::SurfaceToImage(want->surface()));
}

INSTANTIATE_TEST_SUITE_P(Formats, StaticKeyedTexels,
                         ::testing::Values(KeyedTexelCase{QImage::Format_ARGB32, 0x0000FF},
                                           KeyedTexelCase{QImage::Format_ARGB32_Premultiplied, 0x0000FF},
                                           KeyedTexelCase{QImage::Format_RGB32, 0x0000FF},
                                           KeyedTexelCase{QImage::Format_RGB888, 0x0000FF},
                                           KeyedTexelCase{QImage::Format_ARGB32_Premultiplied, kNoColorKey},
                                           KeyedTexelCase{QImage::Format_RGB32, kNoColorKey}));

TEST(StaticPictureLayer, DeviceLossDrawsNothingUntilReset) {
    auto device = PlayerDevice(4, 4);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 0, 0, 4, 4, kNoColorKey, 1.0f});
    layer.Initialize();
    ASSERT_EQ(layer.loadpng(Solid(4, 4, 0xFF00FF00u)), 0);

    device->RaiseDeviceLost();
    // The layer is not told of the loss by the device; its owner has to pass on both the loss and
    // the later reset.
    layer.ondevicelost();
    EXPECT_EQ(layer.Transition_Render(), 1);
    ResetDevice(*device, 4, 4);
    // Shows that the reset target is empty, so the green pixel at the end can only come from the
    // new draw.
    EXPECT_EQ(Frame(*device).pixel(2, 2), 0u);
    EXPECT_EQ(layer.Transition_Render(), 1);  // still no vertex buffer

    // Must follow the device's own reset, because the vertex buffer is made again on the working
    // device.
    layer.ondevicereset();
    ASSERT_EQ(layer.Transition_Render(), 0);  // the managed picture survived
    EXPECT_EQ(Frame(*device).pixel(2, 2), 0xFF00FF00u);
}

TEST(StaticPictureLayer, ResetUsesTheKeptVerticesNotAMovedRectangle) {
    auto device = PlayerDevice(8, 8);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 0, 0, 4, 4, kNoColorKey, 1.0f});
    layer.Initialize();
    ASSERT_EQ(layer.loadpng(Solid(4, 4, 0xFF00FF00u)), 0);
    // Moves the rectangle to 4..8 after the quad was built for 0..4. The reset must restore the
    // old quad, so pixel 1, 1 is drawn and pixel 5, 1, which only the new place covers, stays
    // empty.
    layer.set_x(4);
    layer.set_cx(8);
    layer.ondevicelost();
    layer.ondevicereset();
    ASSERT_EQ(layer.Transition_Render(), 0);
    EXPECT_EQ(Frame(*device).pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Frame(*device).pixel(5, 1), 0u);
}

TEST(StaticPictureLayer, FailedLoadsAnswerOne) {
    TVD3D_FrameStaticbmp noDevice;
    noDevice.Create({nullptr, 0, 0, 4, 4, kNoColorKey, 1.0f});
    noDevice.Initialize();
    EXPECT_EQ(noDevice.loadpng(Solid(4, 4, 0xFF00FF00u)), 1);
    // A failed load still sets render_finish but not TranstionsComplete, so only the second flag
    // tells whether a picture is there.
    EXPECT_TRUE(noDevice.render_finish);
    EXPECT_FALSE(noDevice.TranstionsComplete);
    EXPECT_EQ(noDevice.Transition_Render(), 1);

    // An unreadable picture keeps the previous one.
    auto device = PlayerDevice(4, 4);
    TVD3D_FrameStaticbmp layer;
    layer.Create({device, 0, 0, 4, 4, kNoColorKey, 1.0f});
    layer.Initialize();
    EXPECT_EQ(layer.Transition_Render(), 1);  // nothing loaded
    ASSERT_EQ(layer.loadpng(Solid(4, 4, 0xFF00FF00u)), 0);
    // The failure shows only in the return value. The flag, the texture and the drawing stay as
    // the last good load left them.
    EXPECT_EQ(layer.loadpng(QImage()), 1);
    EXPECT_TRUE(layer.TranstionsComplete);
    ASSERT_EQ(layer.Transition_Render(), 0);
    EXPECT_EQ(Frame(*device).pixel(2, 2), 0xFF00FF00u);
}

}  // namespace
}  // namespace kav::layers
