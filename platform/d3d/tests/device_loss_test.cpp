/*
 * Drives a device through loss and Reset and checks the result code at each stage. Calls report
 * kDeviceLost while the device is lost, then kDeviceNotReset until a successful Reset brings back
 * kOk. Afterwards a managed texture still draws, while the old buffer and render target are
 * refused.
 */
#include <gtest/gtest.h>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

TEST(DeviceLoss, LostDeviceDrawsNothingUntilReset) {
    auto device = MakeDevice(4, 4);
    auto texture = TextureOf(*device, SolidImage(4, 4, 0xFFFF0000u));
    auto vb = MakeBuffer(*device, TexturedQuad(0, 0, 4, 4, 0xFFFFFFFFu));
    auto target = device->GetRenderTarget();

    // With false the loss is not resettable yet, so Reset fails until MakeResettable is called.
    device->RaiseDeviceLost(false);
    EXPECT_EQ(device->TestCooperativeLevel(), kDeviceLost);
    EXPECT_EQ(DrawQuad(*device, vb, texture), kDeviceLost);
    EXPECT_EQ(device->Clear({}, 0xFFFFFFFFu), kDeviceLost);
    EXPECT_EQ(device->Present(), kDeviceLost);
    // A clear that got through would leave 0xFFFFFFFF here and the quad 0xFFFF0000; zero shows
    // that neither wrote.
    EXPECT_EQ(Pixel(*target, 1, 1), 0u);
    // Not yet resettable.
    EXPECT_EQ(device->Reset({4, 4, Format::A8R8G8B8, nullptr}), kDeviceLost);

    device->MakeResettable();
    EXPECT_EQ(device->TestCooperativeLevel(), kDeviceNotReset);
    ASSERT_EQ(device->Reset({4, 4, Format::A8R8G8B8, nullptr}), kOk);
    EXPECT_EQ(device->TestCooperativeLevel(), kOk);
}

TEST(DeviceLoss, DefaultPoolObjectsMustBeMadeAgainAfterReset) {
    auto device = MakeDevice(4, 4);
    auto managed = TextureOf(*device, SolidImage(4, 4, 0xFF00FF00u));
    auto oldBuffer = MakeBuffer(*device, TexturedQuad(0, 0, 4, 4, 0xFFFFFFFFu));
    std::shared_ptr<Texture> oldTarget;
    ASSERT_EQ(device->CreateTexture(4, 4, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, oldTarget),
              kOk);

    device->RaiseDeviceLost();
    std::shared_ptr<VertexBuffer> refused;
    EXPECT_EQ(device->CreateVertexBuffer(112, kUsageWriteOnly, kFvfTexturedQuad, Pool::Default, refused),
              kDeviceLost);
    EXPECT_FALSE(refused);
    ASSERT_EQ(device->Reset({4, 4, Format::A8R8G8B8, nullptr}), kOk);
    // Reset has put the render states back to their defaults, so they are set again before
    // drawing.
    device->SetRenderStates(RenderStates::Player());

    // The same texture draws below with a new buffer, so the old buffer is what gets this call
    // refused.
    EXPECT_EQ(DrawQuad(*device, oldBuffer, managed), kInvalidCall);
    EXPECT_EQ(device->SetRenderTarget(oldTarget->GetSurfaceLevel()), kInvalidCall);
    auto newBuffer = MakeBuffer(*device, TexturedQuad(0, 0, 4, 4, 0xFFFFFFFFu));
    // Managed textures survive the loss.
    ASSERT_EQ(DrawQuad(*device, newBuffer, managed), kOk);
    EXPECT_EQ(Pixel(*device->GetRenderTarget(), 2, 2), 0xFF00FF00u);
}

TEST(DeviceLoss, ResetRestoresDefaultStates) {
    auto device = MakeDevice(4, 4);
    device->RaiseDeviceLost();
    ASSERT_EQ(device->Reset({4, 4, Format::A8R8G8B8, nullptr}), kOk);
    EXPECT_EQ(device->GetRenderStates(), RenderStates{});
}

}  // namespace
}  // namespace kav::d3d
