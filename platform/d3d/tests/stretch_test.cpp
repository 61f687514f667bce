/*
 * Exercises StretchRect and GetRenderTargetData: YV12 planes turned into RGB, a scaled copy placed
 * inside a larger target, and a read-back into system memory. Each test writes its source through
 * a lock or Clear, runs the device call, then compares single pixels fetched with Pixel. Every
 * LockedRect sits in its own block, so it is gone before the device uses the surface.
 */
#include <gtest/gtest.h>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

struct YuvCase {
    uint8_t y, u, v;
    uint32_t rgb;  // expected opaque colour
};

class Yv12ToRgb : public ::testing::TestWithParam<YuvCase> {};

TEST_P(Yv12ToRgb, StretchConvertsPlanes) {
    const YuvCase c = GetParam();
    auto device = MakeDevice(4, 4);
    std::shared_ptr<Surface> yuv;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 2, Format::YV12, Pool::Default, yuv), kOk);
    {
        LockedRect locked = yuv->Lock();
        const int p = locked.pitch();
        for (int i = 0; i < 2 * p; ++i)
            locked.bits()[i] = c.y;
        // V plane first, then U, each (height / 2) rows of pitch / 2 bytes.
        const int vStart = 2 * p;
        // The chroma planes have one row here (height 2 / 2), so U follows V after p / 2 bytes.
        // With a pitch of 4, V is at bytes 8 and 9, U at 10 and 11.
        const int uStart = vStart + 1 * (p / 2);
        locked.bits()[vStart] = locked.bits()[vStart + 1] = c.v;
        locked.bits()[uStart] = locked.bits()[uStart + 1] = c.u;
    }
    std::shared_ptr<Texture> rgb;
    ASSERT_EQ(device->CreateTexture(4, 2, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, rgb), kOk);
    ASSERT_EQ(device->StretchRect(*yuv, nullptr, rgb->surface(), nullptr, TextureFilter::Linear), kOk);
    // The last column and row depend on the second chroma sample and the second luma row. Each
    // plane is uniform, so linear filtering cannot shift the expected colour.
    EXPECT_EQ(Pixel(rgb->surface(), 3, 1), c.rgb);
}

INSTANTIATE_TEST_SUITE_P(Colours, Yv12ToRgb,
                         ::testing::Values(YuvCase{16, 128, 128, 0xFF000000u},
                                           YuvCase{235, 128, 128, 0xFFFFFFFFu},
                                           YuvCase{81, 90, 240, 0xFFFE0000u},
                                           YuvCase{41, 240, 110, 0xFF0000FFu}));

TEST(StretchRect, ScalesAndPlacesRectangles) {
    auto device = MakeDevice(4, 4);
    std::shared_ptr<Texture> source, dest;
    ASSERT_EQ(device->CreateTexture(2, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, source), kOk);
    ASSERT_EQ(device->CreateTexture(8, 2, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, dest), kOk);
    {
        LockedRect l = source->Lock();
        l.Row(0)[0] = 0xFFFF0000u;
        l.Row(0)[1] = 0xFF0000FFu;
    }
    // Right and bottom are exclusive: the 2x1 source fills 4x2 pixels, so each texel covers two
    // columns and both rows, and columns 0, 1, 6 and 7 must stay untouched.
    const Rect to{2, 0, 6, 2};
    ASSERT_EQ(device->StretchRect(source->surface(), nullptr, dest->surface(), &to, TextureFilter::Point),
              kOk);
    const uint32_t row[8] = {0, 0, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0, 0};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Pixel(dest->surface(), x, 1), row[x]) << x;

    // Linear filtering mixes neighbours.
    ASSERT_EQ(device->StretchRect(source->surface(), nullptr, dest->surface(), &to, TextureFilter::Linear),
              kOk);
    // The centre of column 3 falls at (3.5 - 2) / 2 = 0.75 in the source, a quarter of the way
    // from the red texel's centre (0.5) to the blue one's (1.5). Red therefore dominates, with
    // some blue.
    const uint32_t mid = Pixel(dest->surface(), 3, 0);
    EXPECT_GT((mid >> 16) & 0xFF, 0x80u);
    EXPECT_GT(mid & 0xFF, 0u);

    // The right edge, 9, passes the target's width of 8; the call must refuse it, not clip it.
    const Rect outside{6, 0, 9, 2};
    EXPECT_EQ(
        device->StretchRect(source->surface(), nullptr, dest->surface(), &outside, TextureFilter::Point),
        kInvalidCall);
}

TEST(StretchRect, ReadsBackRenderTargets) {
    auto device = MakeDevice(3, 3);
    ASSERT_EQ(device->Clear({}, 0xFF204060u), kOk);
    std::shared_ptr<Surface> copy;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(3, 3, Format::X8R8G8B8, Pool::SystemMem, copy), kOk);
    ASSERT_EQ(device->GetRenderTargetData(*device->GetRenderTarget(), *copy), kOk);
    EXPECT_EQ(Pixel(*copy, 2, 2), 0xFF204060u);
    std::shared_ptr<Surface> wrongSize;
    // Format and pool match the copy that succeeded, so the size alone causes the refusal.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 2, Format::X8R8G8B8, Pool::SystemMem, wrongSize), kOk);
    EXPECT_EQ(device->GetRenderTargetData(*device->GetRenderTarget(), *wrongSize), kInvalidCall);
}

}  // namespace
}  // namespace kav::d3d
