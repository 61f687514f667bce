/*
 * Draws one quad over the whole 8 x 4 target through a named effect and compares pixels of the
 * result with known colours. Each test makes its own device and solid or half-and-half textures,
 * so the expected colour can be told from the inputs alone. DrawEffect creates the effect, lets
 * the test's callback bind textures and parameters, runs the passes and returns the render target
 * as a picture. The callback has to come before the passes, because the draws use whatever it has
 * set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

constexpr int kW = 8;
constexpr int kH = 4;

QImage DrawEffect(SoftwareDevice& device, const std::string& name, const std::function<void(Effect&)>& set) {
    auto vb = MakeBuffer(device, TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu));
    std::shared_ptr<Effect> effect;
    EXPECT_EQ(device.CreateEffect(name, effect), kOk) << name;
    // EXPECT_EQ records a failure and carries on, so without this return a null effect would be
    // dereferenced below.
    if (!effect) return {};
    set(*effect);
    // Every expected colour here has full alpha, so a pixel that the effect leaves undrawn stays 0
    // and cannot pass for a right one.
    device.Clear({}, 0);
    uint32_t passes = 0;
    effect->Begin(&passes);
    // The count comes from Begin, so an effect with several passes is drawn whole; the target is
    // not cleared between passes.
    for (uint32_t i = 0; i < passes; ++i) {
        effect->BeginPass(i);
        // The stride is sizeof(QuadVertex), which scene.h asserts to be 28.
        device.SetStreamSource(vb, 0, 28);
        device.SetFVF(kFvfTexturedQuad);
        device.DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
        effect->EndPass();
    }
    effect->End();
    return SurfaceToImage(*device.GetRenderTarget());
}

struct StereoCase {
    int number;
    // Goes to the "Pagechange" parameter. Number 19 is listed with both values: 1 must show the
    // white left eye, 0 the black right one.
    float pageFlag;
    // Expected colour at (x, y) with a white left eye and a black right eye.
    QRgb (*at)(int x, int y);
};

class StereoOutput : public ::testing::TestWithParam<StereoCase> {};

TEST_P(StereoOutput, MixesTheTwoEyes) {
    const StereoCase c = GetParam();
    auto device = MakeDevice(kW, kH);
    auto left = TextureOf(*device, SolidImage(kW, kH, 0xFFFFFFFFu));
    auto right = TextureOf(*device, SolidImage(kW, kH, 0xFF000000u));
    // The number is padded to two digits, so 3 gives "3D_Color_03" and 11 gives "3D_Color_11".
    const std::string name = QString("3D_Color_%1").arg(c.number, 2, 10, QChar('0')).toStdString();
    const QImage out = DrawEffect(*device, name, [&](Effect& e) {
        EXPECT_TRUE(e.SetTechnique("Screen_AlignedQuad"));
        e.SetTexture(e.GetParameterByName("base_Texa"), left);
        e.SetTexture(e.GetParameterByName("base_Texb"), right);
        e.SetFloat(e.GetParameterByName("NumberOfW"), kW);
        e.SetFloat(e.GetParameterByName("NumberOfH"), kH);
        e.SetFloat(e.GetParameterByName("Pagechange"), c.pageFlag);
    });
    for (int y = 0; y < kH; ++y) {
        // ASSERT_EQ ends the test at the first wrong pixel, so a bad effect reports one position
        // instead of up to 32.
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(out.pixel(x, y), c.at(x, y)) << name << " " << x << "," << y;
    }
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// StereoCase. Number 17 alternates by row and 18 by column, both starting with the left eye at 0.
INSTANTIATE_TEST_SUITE_P(
    Methods, StereoOutput,
    ::testing::Values(StereoCase{1, 0, [](int, int) { return 0xFFFFFFFFu; }},  // left only
                      StereoCase{2, 0, [](int, int) { return 0xFF000000u; }},  // right only
                      StereoCase{3, 0, [](int, int) { return 0xFFFF0000u; }},  // red from the left
                      StereoCase{6, 0, [](int, int) { return 0xFFFFFF00u; }},  // yellow from the left
                      StereoCase{7, 0, [](int, int) { return 0xFF00FF00u; }},  // green from the left
                      StereoCase{11, 0, [](int, int) { return 0xFFFF0000u; }},
                      StereoCase{17, 0, [](int, int y) { return y % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u; }},
                      StereoCase{18, 0, [](int x, int) { return x % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u; }},
                      StereoCase{19, 1, [](int, int) { return 0xFFFFFFFFu; }},
                      StereoCase{19, 0, [](int, int) { return 0xFF000000u; }}));

// Both eyes are solid colours, so one pixel stands for the whole picture, and the black right eye
// adds nothing to the sums.
TEST(DuboisAnaglyph, WhiteLeftEyeGivesTheMatrixColumnSums) {
    auto device = MakeDevice(kW, kH);
    auto left = TextureOf(*device, SolidImage(kW, kH, 0xFFFFFFFFu));
    auto right = TextureOf(*device, SolidImage(kW, kH, 0xFF000000u));
    const QImage out = DrawEffect(*device, "3D_Color_14", [&](Effect& e) {
        e.SetTexture(e.GetParameterByName("base_Texa"), left);
        e.SetTexture(e.GetParameterByName("base_Texb"), right);
    });
    // Red row of the left matrix sums to 1.05 (clamped), green and blue rows are negative.
    EXPECT_EQ(out.pixel(0, 0), 0xFFFF0000u);
}

TEST(ColourfulMovement, MaskedTextTakesTheColourPicture) {
    auto device = MakeDevice(kW, kH);
    auto page = TextureOf(*device, SolidImage(kW, kH, 0xFFFFFFFFu));
    auto colour = TextureOf(*device, SolidImage(kW, kH, 0xFF00FF00u));
    // Columns 0 to 3 are opaque white and columns 4 to 7 fully transparent.
    QImage halfMask(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            halfMask.setPixel(x, y, x < kW / 2 ? 0xFFFFFFFFu : 0x00000000u);
    }
    auto mask = TextureOf(*device, halfMask);
    for (const char* name : {"static_art_colorbk", "Continuous_left_Colorbk"}) {
        const QImage out = DrawEffect(*device, name, [&](Effect& e) {
            // Both page slots get the same white picture and both mask slots the same mask, so the
            // result does not depend on which of the pair is sampled.
            for (const char* p : {"base_Texa", "base_Texb"})
                e.SetTexture(e.GetParameterByName(p), page);
            for (const char* p : {"base_Texc", "base_Texd"})
                e.SetTexture(e.GetParameterByName(p), mask);
            e.SetTexture(e.GetParameterByName("base_Texcolor"), colour);
            e.SetInt(e.GetParameterByName("PlayLength"), kW);
            e.SetFloat(e.GetParameterByName("Progress"), 0.0f);
            e.SetFloat(e.GetParameterByName("Alpha"), 1.0f);
        });
        // Columns 1 and 6 each lie at least one column away from the mask's edge between 3 and 4,
        // so even a sample taken one column off reads the same mask value.
        EXPECT_EQ(out.pixel(1, 1), 0xFF00FF00u) << name;
        EXPECT_EQ(out.pixel(6, 1), 0xFFFFFFFFu) << name;
    }
}

}  // namespace
}  // namespace kav::d3d
