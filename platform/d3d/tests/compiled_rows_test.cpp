// Every effect of the library drawn through its compiled row loop gives the same bytes as its pixel
// program run one pixel at a time (the device's scalar path): pictures scaled onto the quad so that
// the filter mixes texels, translucent pictures, partial progress and alpha, each blend the layers use.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

// Translucent pictures with every level, of a size that is not the quad's.
QImage Picture(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = x % 4 == 0 ? 255 : (x * 37 + y * 11 + seed * 50) % 256;
            image.setPixel(x, y,
                           qRgba((x * 29 + seed) % 256, (y * 53 + seed * 7) % 256, (x * y + seed) % 256, a));
        }
    }
    return image;
}

struct Blend {
    const char* name;
    bool alphaBlend;
};

// Draws `effect` over a translucent background with every texture parameter set; the back buffer.
QImage Draw(const std::string& name, PixelPaths paths, float progress, const Blend& blend, bool xrgb) {
    constexpr int kW = 61, kH = 37;
    auto device = MakeDevice(kW, kH);
    device->SetPixelPaths(paths);
    RenderStates st = RenderStates::Player();
    st.alphaBlend = blend.alphaBlend;
    device->SetRenderStates(st);
    device->ColorFill(*device->GetBackBuffer(), nullptr, 0x80306090u);
    std::shared_ptr<Effect> effect;
    EXPECT_EQ(device->CreateEffect(name, effect), kOk) << name;
    if (!effect) return {};
    int seed = 1;
    for (int i = 0; i < static_cast<int>(Param::Count); ++i) {
        const Param p = static_cast<Param>(i);
        if (ParamTypeOf(p) != ParamType::Texture) continue;
        QImage image = Picture(40 + seed * 3, 24 + seed, seed);
        if (xrgb && p == Param::BaseTexb) image = image.convertToFormat(QImage::Format_RGB32);
        effect->SetTexture(effect->GetParameterByName(ParamName(p)), TextureOf(*device, image));
        ++seed;
    }
    effect->SetFloat(effect->GetParameterByName("Progress"), progress);
    effect->SetFloat(effect->GetParameterByName("Progress_b"), progress / 2);
    effect->SetFloat(effect->GetParameterByName("Alpha"), 0.7f);
    effect->SetInt(effect->GetParameterByName("PlayLength"), 50);
    effect->SetInt(effect->GetParameterByName("NumberOfBlinds"), 6);
    effect->SetBool(effect->GetParameterByName("fUseAlphaTexb"), xrgb);
    effect->SetFloat(effect->GetParameterByName("NumberOfW"), 9);
    effect->SetFloat(effect->GetParameterByName("NumberOfH"), 7);
    effect->SetFloat(effect->GetParameterByName("Pagechange"), 1);
    const auto vb = MakeBuffer(*device, TexturedQuad(3, 2, 58, 35, 0xFFFFFFFFu));
    uint32_t passes = 0;
    effect->Begin(&passes);
    effect->BeginPass(0);
    device->SetStreamSource(vb, 0, sizeof(QuadVertex));
    device->SetFVF(kFvfTexturedQuad);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2), kOk);
    effect->EndPass();
    effect->End();
    return SurfaceImage(*device->GetBackBuffer(), kW, kH);
}

TEST(CompiledRows, EveryEffectEqualsItsPixelProgramByteForByte) {
    const Blend blends[] = {{"replace", false}, {"over", true}};
    for (const std::string& name : EffectLibrary::Builtin().Names()) {
        for (const float progress : {0.0f, 37.5f, 100.0f}) {
            for (const Blend& blend : blends) {
                for (const bool xrgb : {false, true}) {
                    const QImage reference = Draw(name, PixelPaths::Scalar, progress, blend, xrgb);
                    const QImage rows = Draw(name, PixelPaths::Programs, progress, blend, xrgb);
                    ASSERT_FALSE(reference.isNull());
                    ASSERT_EQ(rows, reference) << name << " at " << progress << " " << blend.name
                                               << (xrgb ? " with an opaque outgoing picture" : "");
                }
            }
        }
    }
}

}  // namespace
}  // namespace kav::d3d
