// Effects with a row form drawn a row at a time, none of their pixels left to their pixel programs,
// give the picture their pixel programs give, channel for channel within two levels, laid over a translucent
// background at a partial alpha; hard edges and movements pick exactly the same texels; draws whose pictures
// do not lie texel for texel still go through the pixel program; and the transitions drawn from their looks
// match their pixel programs wherever the pictures lie.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

constexpr int kW = 40;
constexpr int kH = 24;

// Pictures with translucent and opaque pixels of every level.
QImage Translucent(int seed) {
    QImage image(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int a = (x * 37 + y * 11 + seed * 50) % 256;
            image.setPixel(x, y,
                           qRgba((x * 29 + seed) % 256, (y * 53 + seed * 7) % 256, (x * y + seed) % 256,
                                 x % 5 == 0 ? 255 : a));
        }
    }
    return image;
}

// A grey mask with every level.
QImage Mask() {
    QImage image(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int g = (x * 7 + y * 13) % 256;
            image.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return image;
}

struct Case {
    const char* effect;
    std::function<void(Effect&, const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b,
                       const std::shared_ptr<Texture>& mask)>
        set;
};

void Movement(Effect& e, const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b, int length,
              float progress) {
    e.SetTexture(e.GetParameterByName("base_Texa"), a);
    e.SetTexture(e.GetParameterByName("base_Texb"), b);
    e.SetInt(e.GetParameterByName("PlayLength"), length);
    e.SetFloat(e.GetParameterByName("Progress"), progress);
    e.SetFloat(e.GetParameterByName("Alpha"), 0.6f);
}

void Colourful(Effect& e, const std::shared_ptr<Texture>& maskA, const std::shared_ptr<Texture>& maskB,
               const std::shared_ptr<Texture>& colour) {
    e.SetTexture(e.GetParameterByName("base_Texc"), maskA);
    e.SetTexture(e.GetParameterByName("base_Texd"), maskB);
    e.SetTexture(e.GetParameterByName("base_Texcolor"), colour);
}

void Transition(Effect& e, const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b,
                const std::shared_ptr<Texture>& mask, float progress, bool opaqueOutgoing) {
    e.SetTexture(e.GetParameterByName("base_Tex"), a);
    e.SetTexture(e.GetParameterByName("base_Texb"), b);
    e.SetTexture(e.GetParameterByName("mask_Input"), mask);
    e.SetFloat(e.GetParameterByName("Progress"), progress);
    e.SetFloat(e.GetParameterByName("Alpha"), 0.8f);
    e.SetBool(e.GetParameterByName("fUseAlphaTexb"), opaqueOutgoing);
}

const Case kCases[] = {
    {"static_art",
     [](Effect& e, auto& a, auto&, auto&) {
         e.SetTexture(e.GetParameterByName("base_Texa"), a);
         e.SetFloat(e.GetParameterByName("Alpha"), 0.7f);
     }},
    {"static", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 50, false); }},
    {"Continuous_left", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, kW, 13); }},
    {"Continuous_right", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, kW, 7); }},
    {"Continuous_upward", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, kH, 5); }},
    {"Continuous_downward", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, kH, 17); }},
    {"Continuous_left", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, 0, 0); }},
    // Between texels: a progress that is not a whole number of texels, or a length other than the
    // page's extent.
    {"Continuous_left", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, kW, 13.4f); }},
    {"Continuous_right", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, 37, 13); }},
    {"Continuous_upward", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, kH, 5.6f); }},
    {"Continuous_downward", [](Effect& e, auto& a, auto& b, auto&) { Movement(e, a, b, 29, 17); }},
    {"Continuous_right_Colorbk",
     [](Effect& e, auto& a, auto& b, auto& m) {
         Movement(e, a, b, 43, 21);
         Colourful(e, b, a, m);
     }},
    {"Continuous_upward_Colorbk",
     [](Effect& e, auto& a, auto& b, auto& m) {
         Movement(e, a, b, kH, 7.7f);
         Colourful(e, a, b, m);
     }},
    // The colourful forms: the translucent pictures as the mask pages, the grey one as the colour.
    {"Continuous_left_Colorbk",
     [](Effect& e, auto& a, auto& b, auto& m) {
         Movement(e, a, b, kW, 13);
         Colourful(e, b, a, m);
     }},
    {"Continuous_downward_Colorbk",
     [](Effect& e, auto& a, auto& b, auto& m) {
         Movement(e, a, b, kH, 5);
         Colourful(e, a, b, m);
     }},
    {"static_art_colorbk",
     [](Effect& e, auto& a, auto& b, auto& m) {
         e.SetTexture(e.GetParameterByName("base_Texa"), a);
         e.SetFloat(e.GetParameterByName("Alpha"), 0.7f);
         Colourful(e, b, a, m);
     }},
    {"fade", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 37, false); }},
    {"fade", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 81, true); }},
    {"fade", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 0, true); }},
    {"fade", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 100, false); }},
    {"mask_alpha_bw", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 40, false); }},
    {"mask_alpha_wb", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 65, true); }},
    {"mask_alpha_bw_alpha", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 40, false); }},
    {"mask_alpha_wb_alpha", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 55, true); }},
    // The transitions that only choose between the two pictures, on every side and partway.
    {"wipe_left", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 30, false); }},
    {"wipe_up", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 70, true); }},
    {"blinds_right", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 45, false); }},
    {"blinds_down", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 100, true); }},
    {"drip_left", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 50, false); }},
    {"drip_up", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 0, true); }},
    {"circle_in", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 60, false); }},
    {"circle_out", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 25, true); }},
    {"circle_rightdown", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 40, false); }},
    {"diagonal_leftup", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 50, true); }},
    {"diagonal_rightup", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 15, false); }},
    {"checkerboard_in", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 55, false); }},
    {"checkerboard_out", [](Effect& e, auto& a, auto& b, auto& m) { Transition(e, a, b, m, 35, true); }},
};

// Draws the case over a translucent background with the given pixel paths; answers the target, and
// in `programPixels` the pixels that the effect's pixel program shaded.
QImage DrawCase(const Case& c, PixelPaths paths, const std::vector<QuadVertex>& quad,
                uint64_t* programPixels = nullptr) {
    auto device = MakeDevice(kW, kH);
    device->SetPixelPaths(paths);
    device->SetDrawThreads(1);
    auto a = TextureOf(*device, Translucent(1));
    auto b = TextureOf(*device, Translucent(2));
    auto mask = TextureOf(*device, Mask());
    auto background = TextureOf(*device, Translucent(3));
    auto full = MakeBuffer(*device, TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu));
    device->Clear({}, 0);
    EXPECT_EQ(DrawQuad(*device, full, background), kOk);
    std::shared_ptr<Effect> effect;
    EXPECT_EQ(device->CreateEffect(c.effect, effect), kOk) << c.effect;
    if (!effect) return {};
    c.set(*effect, a, b, mask);
    const uint64_t before = device->ProgramPixelsDrawn();
    EXPECT_EQ(DrawEffectQuad(*device, *effect, MakeBuffer(*device, quad)), kOk);
    if (programPixels != nullptr) *programPixels = device->ProgramPixelsDrawn() - before;
    return SurfaceImage(*device->GetRenderTarget(), kW, kH);
}

TEST(EffectRows, RowsMatchThePixelProgramWithinTwoLevels) {
    const auto quad = TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu);
    for (const Case& c : kCases) {
        uint64_t programPixels = 0;
        const QImage rows = DrawCase(c, PixelPaths::Vector, quad, &programPixels);
        const QImage pixels = DrawCase(c, PixelPaths::Scalar, quad);
        ASSERT_FALSE(rows.isNull());
        EXPECT_LE(LargestDifference(rows, pixels), 2) << c.effect;
        // Texel for texel, every pixel is the rows'.
        EXPECT_EQ(programPixels, 0u) << c.effect;
    }
}

TEST(EffectRows, HardEdgesAndMovementsPickTheSamePictureAsThePixelProgram) {
    // With alpha 1 over nothing the chosen texel shows as it is: any column taken from the wrong
    // picture or the wrong place differs by far more than one level. A movement between texels mixes
    // two texels in integers, within the rows' two levels of the pixel program's mix.
    const auto quad = TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu);
    for (const char* name : {"Continuous_left", "Continuous_upward", "mask_alpha_bw", "mask_alpha_wb",
                             "wipe_right", "blinds_left", "drip_down", "circle_leftup", "circle_in",
                             "diagonal_rightdown", "checkerboard_in", "checkerboard_out"}) {
        const bool movement = std::string(name).starts_with("Continuous");
        for (const bool betweenTexels : {false, true}) {
            if (betweenTexels && !movement) continue;
            const int length = !betweenTexels ? (std::string(name) == "Continuous_upward" ? kH : kW) : 32;
            const Case c{name, [movement, length](Effect& e, auto& a, auto& b, auto& m) {
                             if (movement) {
                                 Movement(e, a, b, length, 9);
                             } else {
                                 Transition(e, a, b, m, 45, false);
                             }
                             e.SetFloat(e.GetParameterByName("Alpha"), 1.0f);
                         }};
            const QImage rows = DrawCase(c, PixelPaths::Vector, quad);
            const QImage pixels = DrawCase(c, PixelPaths::Scalar, quad);
            if (betweenTexels) {
                EXPECT_LE(LargestDifference(rows, pixels), 2) << name << " between texels";
            } else {
                EXPECT_EQ(rows, pixels) << name;
            }
        }
    }
}

TEST(EffectRows, ScaledAndShiftedDrawsStillRunThePixelProgram) {
    // Half a texel off, and scaled: neither lies texel for texel, so both paths sample alike.
    const std::vector<std::vector<QuadVertex>> quads = {TexturedQuad(0.5f, 0, kW + 0.5f, kH, 0xFFFFFFFFu),
                                                        TexturedQuad(0, 0, kW / 2, kH / 2, 0xFFFFFFFFu)};
    for (const auto& quad : quads) {
        for (const Case& c : kCases)
            EXPECT_EQ(DrawCase(c, PixelPaths::Vector, quad), DrawCase(c, PixelPaths::Scalar, quad))
                << c.effect;
    }
}

// Every transition drawn from its looks, against its pixel program compiled into its row loop (the
// generic path): texel for texel, shifted by half a texel, and scaled to half, over a translucent
// background at a partial alpha, early, halfway and late, with and without an opaque outgoing picture.
TEST(EffectRows, LooksMatchTheirPixelProgramsWithinTwoLevels) {
    const std::vector<std::vector<QuadVertex>> quads = {TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu),
                                                        TexturedQuad(0.5f, 0, kW + 0.5f, kH, 0xFFFFFFFFu),
                                                        TexturedQuad(0, 0, kW / 2, kH / 2, 0xFFFFFFFFu)};
    int effects = 0;
    for (const std::string& name : EffectLibrary::Builtin().Names()) {
        if (EffectLibrary::Builtin().Find(name)->rows.shape != RowShape::Looks) continue;
        ++effects;
        for (const float progress : {13.0f, 50.0f, 81.0f}) {
            for (const bool opaqueOutgoing : {false, true}) {
                const Case c{name.c_str(), [&](Effect& e, auto& a, auto& b, auto& m) {
                                 Transition(e, a, b, m, progress, opaqueOutgoing);
                             }};
                for (const auto& quad : quads) {
                    const QImage rows = DrawCase(c, PixelPaths::Vector, quad);
                    const QImage program = DrawCase(c, PixelPaths::Programs, quad);
                    ASSERT_FALSE(rows.isNull());
                    EXPECT_LE(LargestDifference(rows, program), 2)
                        << name << " at " << progress << (opaqueOutgoing ? " opaque" : "") << " on a "
                        << quad[1].x - quad[0].x << " wide quad";
                }
            }
        }
    }
    // Every directed family (6 x 4), the two-door, squeeze, stretch, wave and blur ones, the diagonals.
    EXPECT_GE(effects, 36);
}

}  // namespace
}  // namespace kav::d3d
