/*
 * Tests the eye geometry and the stereo pass on a software device, whose effect lets the
 * parameters it was given be read back. StereoOutputTest supplies a 64 x 32 frame, a scratch
 * surface of the same size and a quad; Start brings an output through textures, effect and eyes in
 * the order it needs, and CopyFrame stands for one decoded picture. The tests then mix copies and
 * passes to follow the queue, the page flag and the way through a device loss.
 */
#include <gtest/gtest.h>

#include "platform/d3d/software_device.h"
#include "platform/d3d/software_effect.h"
#include "player/layers/core/quad.h"
#include "player/video/stereo/stereo_output.h"

namespace kav::playcontrol {
namespace {

using namespace kav::d3d;

struct EyeCase {
    const char* name;
    int32_t input, w, h;
    TStereoEyes expected;
};

TEST(StereoEyesTest, HalvesOfWholePixels) {
    const EyeCase cases[] = {
        {"side by side full HD",
         kStereoSideBySide,
         1920,
         1080,
         {960, 1080, {0, 0, 960, 1080}, {960, 0, 1920, 1080}, {0, 0, 960, 1080}}},
        {"top and bottom full HD",
         kStereoTopBottom,
         1920,
         1080,
         {1920, 540, {0, 0, 1920, 540}, {0, 540, 1920, 1080}, {0, 0, 1920, 540}}},
        {"odd width drops the last column",
         kStereoSideBySide,
         1919,
         800,
         {959, 800, {0, 0, 959, 800}, {959, 0, 1918, 800}, {0, 0, 959, 800}}},
        {"odd height drops the last row",
         kStereoTopBottom,
         70,
         49,
         {70, 24, {0, 0, 70, 24}, {0, 24, 70, 48}, {0, 0, 70, 24}}},
    };
    // The case name is printed on failure, as all rows share this one expectation.
    for (const auto& c : cases)
        EXPECT_EQ(StereoEyes(c.input, c.w, c.h), c.expected) << c.name;
}

TEST(StereoEyesTest, EffectNamesNumberFromOne) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "3D_Color_01"}, {5, "3D_Color_06"}, {18, "3D_Color_19"}};
    for (const auto& [output, name] : cases)
        EXPECT_EQ(StereoEffectName(output), name) << output;
}

class StereoOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device_ = SoftwareDevice::Create(PresentParameters{64, 32, Format::X8R8G8B8, nullptr});
        ASSERT_TRUE(device_);
        frame_ = Target(64, 32);
        scratch_ = Target(64, 32);
        // The quad covers 32 x 32, the show size that Start gives to the output textures.
        quad_ =
            kav::layers::CreateQuadBuffer(*device_, kav::layers::MakeQuadVertices(0, 0, 32, 32, 0xFFFF0000u));
    }
    TexturePtr Target(int w, int h) {
        TexturePtr t;
        device_->CreateTexture(w, h, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, t);
        return t;
    }
    void Start(TStereoOutput& out, int32_t output, bool swap) {
        out.m_stereo3d = true;
        out.m_stereo3dswap = swap;
        out.m_stereo3doutput = output;
        out.create3Dtexture(*device_, 32, 32);
        // The effect takes the show size when it is loaded, so the textures come first. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(kav::d3d::Succeeded(out.load3Deffect(*device_)));
        // The input stays side by side by default, so a 64 x 32 picture gives two eyes of 32 x 32.
        out.SetupEyes(*device_, 64, 32);
    }
    void CopyFrame(TStereoOutput& out) {
        const Rect scratchRect{0, 0, 64, 32};
        out.CopyEyes(*device_, frame_->surface(), scratch_->surface(), scratchRect);
    }
    static const EffectValues& Values(const TStereoOutput& out) {
        // The cast holds because the effect was created by the software device; out must have an
        // effect loaded.
        return static_cast<const SoftwareEffect&>(*out.effect()).values();
    }

    std::shared_ptr<SoftwareDevice> device_;
    TexturePtr frame_;
    TexturePtr scratch_;
    kav::layers::VertexBufferPtr quad_;
};

TEST_F(StereoOutputTest, EyesAreBoundFromTheThirdFrameInQueueOrder) {
    for (const bool swap : {false, true}) {
        TStereoOutput out;
        Start(out, 0, swap);
        const TexturePtr first = swap ? out.Texture3DR() : out.Texture3DL();
        const TexturePtr second = swap ? out.Texture3DL() : out.Texture3DR();
        for (int frame = 1; frame <= 2; ++frame) {
            CopyFrame(out);
            out.draw3DScene(*device_, quad_);
            // The queue holds 2 entries after the first copy and 4 after the second, and a pass
            // binds only when there are more than 4.
            EXPECT_EQ(Values(out).texture(Param::BaseTexa), nullptr) << "swap " << swap << " frame " << frame;
        }
        CopyFrame(out);
        out.draw3DScene(*device_, quad_);
        EXPECT_EQ(Values(out).texture(Param::BaseTexa), first.get()) << swap;
        EXPECT_EQ(Values(out).texture(Param::BaseTexb), second.get()) << swap;
        // The third copy made 6 entries and the pass took the oldest two.
        EXPECT_EQ(out.queue().size(), 4u);
    }
}

TEST_F(StereoOutputTest, QueueStaysBoundedWhenNoPassDrainsIt) {
    TStereoOutput out;
    Start(out, 0, false);
    // 20 copies push 40 entries, far beyond the limit, with no pass to take any away.
    for (int i = 0; i < 20; ++i)
        CopyFrame(out);
    EXPECT_EQ(out.queue().size(), TStereoOutput::kQueueLimit);
    // A left eye at the front shows that whole pairs were dropped; an odd number of removals would
    // put the right eye there.
    EXPECT_EQ(out.queue().front(), out.Texture3DL());
}

TEST_F(StereoOutputTest, PageFlippingAlternatesFromZero) {
    TStereoOutput out;
    Start(out, kStereoPageFlipping, false);
    EXPECT_TRUE(out.pagechanged());
    // This value is there before any pass, while draw3DScene is the only method of TStereoOutput
    // that sets the page parameter directly.
    EXPECT_FLOAT_EQ(Values(out).pageChange, 1.0f);
    // Loading left the flag true and each pass inverts it first, so the sequence begins with 0. No
    // frame is copied, as the flag changes without queued eyes too.
    const float expected[] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (float e : expected) {
        out.draw3DScene(*device_, quad_);
        EXPECT_FLOAT_EQ(Values(out).pageChange, e);
    }
}

TEST_F(StereoOutputTest, InterleavesGetTheShowSize) {
    for (const int32_t output : {kStereoRowInterleave, kStereoColumnInterleave}) {
        TStereoOutput out;
        out.m_stereo3d = true;
        out.m_stereo3doutput = output;
        // Width and height differ, so exchanged parameters would be noticed. Eyes are not set up
        // because nothing is drawn.
        out.create3Dtexture(*device_, 40, 24);
        ASSERT_TRUE(kav::d3d::Succeeded(out.load3Deffect(*device_)));
        EXPECT_FLOAT_EQ(Values(out).numberOfW, 40.0f) << output;
        EXPECT_FLOAT_EQ(Values(out).numberOfH, 24.0f) << output;
    }
}

TEST_F(StereoOutputTest, DeviceLossDropsTexturesAndQueueAndResetMakesThemAgain) {
    TStereoOutput out;
    Start(out, 0, false);
    CopyFrame(out);
    out.ondevicelost();
    EXPECT_EQ(out.Texture3DL(), nullptr);
    EXPECT_EQ(out.video_3DTexture(), nullptr);
    EXPECT_TRUE(out.queue().empty());
    out.ondevicereset(*device_);
    ASSERT_TRUE(out.Texture3DL());
    // 32 is half of the 64 wide picture given to SetupEyes, so the eye size was remembered across
    // the loss without a second call.
    EXPECT_EQ(out.Texture3DL()->width(), 32);
    ASSERT_TRUE(out.video_3DTexture());
    EXPECT_EQ(out.video_3DTexture()->width(), 32);
}

}  // namespace
}  // namespace kav::playcontrol
