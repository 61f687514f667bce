// The mask transitions drawn a row at a time with a mask picture of any size stretched over the
// quad. The mask's grey comes out bit for bit as the sampler gives it to the pixel program (linear and
// point sampling, clamped and wrapped, texel for texel, enlarged and shrunk by whole and broken
// ratios), so that a hard mask, where a grey one level off flips a pixel, picks the very pictures the
// program picks; soft masks round each weight to a level. Drawn through the device against the pixel
// program (the generic path) at every kind of mask size, progress from end to end and both target
// ops: hard masks at full alpha copy exactly the program's picture; otherwise each channel is within
// two levels (the weight, the alpha and the blend are each rounded to a level), which a pixel taken
// from the wrong picture, whose channels differ by far more, cannot meet. Band threads, each starting
// partway down the mask, draw what one thread draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/d3d/mask_weights.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/sampler.h"
#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

// An odd width, so that rows end in pixels the four-pixel steps leave over.
constexpr int kW = 45;
constexpr int kH = 30;

// A grey mask of many levels in no smooth order: stretched, every sample falls between levels.
QImage GreyMask(int w, int h, bool withAlpha) {
    QImage image(w, h, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int g = (x * 37 + y * 101 + x * y * 7) % 256;
            image.setPixel(x, y, qRgba(g, g, g, withAlpha ? 128 + (x * 13 + y * 5) % 128 : 255));
        }
    }
    return image;
}

// Two pictures far apart in every channel but green: red and blue swap, partly translucent.
QImage Picture(bool incoming, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = (x + y) % 4 == 0 ? 200 : 255;
            const int near = (x * 3 + y) % 40, far = 215 + (x + y * 3) % 40;
            image.setPixel(x, y, qRgba(incoming ? far : near, (x * y) % 256, incoming ? near : far, a));
        }
    }
    return image;
}

struct MaskSize {
    int w, h;
    const char* what;
};

const MaskSize kMaskSizes[] = {
    {13, 7, "smaller, broken ratio"}, {15, 10, "a third"},
    {kW, kH, "texel for texel"},      {71, 53, "larger, broken ratio"},
    {90, 60, "twice, shrunk by 2"},   {1, 1, "one texel"},
};

const char* const kMaskEffects[] = {"mask_alpha_bw", "mask_alpha_wb", "mask_alpha_bw_alpha",
                                    "mask_alpha_wb_alpha"};

struct Draw {
    std::string effect;
    QImage mask;
    float progress;
    bool over;  // laid over a translucent background, else copied onto the target
    float alpha;
    bool opaqueOutgoing;
    int w = kW, h = kH;  // the target's size and the pictures'
    int threads = 1;
};

QImage DrawMasked(const Draw& d, PixelPaths paths) {
    auto device = MakeDevice(d.w, d.h);
    RenderStates states = RenderStates::Player();
    states.alphaBlend = d.over;
    device->SetRenderStates(states);
    device->SetPixelPaths(paths);
    device->SetDrawThreads(d.threads);
    auto in = TextureOf(*device, Picture(true, d.w, d.h));
    auto out = TextureOf(*device, Picture(false, d.w, d.h));
    auto mask = TextureOf(*device, d.mask);
    auto background = TextureOf(*device, CoordinateImage(d.w, d.h, 5));
    device->Clear({}, 0);
    EXPECT_EQ(DrawQuad(*device, MakeBuffer(*device, TexturedQuad(0, 0, d.w, d.h, 0x90FFFFFFu)), background),
              kOk);
    std::shared_ptr<Effect> effect;
    EXPECT_EQ(device->CreateEffect(d.effect, effect), kOk) << d.effect;
    if (!effect) return {};
    effect->SetTexture(effect->GetParameterByName("base_Tex"), in);
    effect->SetTexture(effect->GetParameterByName("base_Texb"), out);
    effect->SetTexture(effect->GetParameterByName("mask_Input"), mask);
    effect->SetFloat(effect->GetParameterByName("Progress"), d.progress);
    effect->SetFloat(effect->GetParameterByName("Alpha"), d.alpha);
    effect->SetBool(effect->GetParameterByName("fUseAlphaTexb"), d.opaqueOutgoing);
    EXPECT_EQ(
        DrawEffectQuad(*device, *effect, MakeBuffer(*device, TexturedQuad(0, 0, d.w, d.h, 0xFFFFFFFFu))),
        kOk);
    return SurfaceImage(*device->GetRenderTarget(), d.w, d.h);
}

TEST(MaskRows, StretchedMasksMatchThePixelProgram) {
    for (const MaskSize& size : kMaskSizes) {
        for (const bool maskAlpha : {false, true}) {
            const QImage mask = GreyMask(size.w, size.h, maskAlpha);
            for (const char* effect : kMaskEffects) {
                const bool hard = !std::string(effect).ends_with("_alpha");
                for (const float progress : {0.0f, 0.4f, 13.0f, 37.5f, 50.0f, 81.3f, 99.6f, 100.0f}) {
                    for (const bool over : {false, true}) {
                        const Draw d{effect, mask, progress, over, over ? 0.8f : 1.0f, over};
                        const QImage rows = DrawMasked(d, PixelPaths::Vector);
                        const QImage program = DrawMasked(d, PixelPaths::Programs);
                        ASSERT_FALSE(rows.isNull());
                        const std::string what = std::string(effect) + " at " + std::to_string(progress) +
                                                 (over ? " over" : " copied") + " with a mask " + size.what +
                                                 (maskAlpha ? " (translucent)" : "");
                        if (hard && !over) {
                            EXPECT_EQ(rows, program) << what;
                        } else {
                            EXPECT_LE(LargestDifference(rows, program), 2) << what;
                        }
                    }
                }
            }
        }
    }
}

TEST(MaskRows, BandThreadsDrawWhatOneThreadDraws) {
    // Large enough to be drawn in bands: each band starts partway down the mask, with its own rows.
    for (const char* effect : {"mask_alpha_bw", "mask_alpha_wb_alpha"}) {
        Draw d{effect, GreyMask(37, 23, false), 42.0f, true, 1.0f, false, 300, 301};
        const QImage one = DrawMasked(d, PixelPaths::Vector);
        d.threads = 4;
        EXPECT_EQ(DrawMasked(d, PixelPaths::Vector), one) << effect;
        EXPECT_LE(LargestDifference(one, DrawMasked(d, PixelPaths::Programs)), 2) << effect;
    }
}

// A quad of the target's size whose texture coordinates run from (u0, v0) to (u1, v1).
TriangleSetup TexelRangeSetup(float u0, float v0, float u1, float v1) {
    const RasterVertex p0{0, 0, 0.5f, 1, 0xFFFFFFFFu, u0, v0};
    const RasterVertex p1{kW, 0, 0.5f, 1, 0xFFFFFFFFu, u1, v0};
    const RasterVertex p2{kW, kH, 0.5f, 1, 0xFFFFFFFFu, u1, v1};
    return SetUpTriangle(p0, p1, p2);
}

// The grey the pixel program reads: the sampler's sample, its red over its alpha.
float ProgramGrey(const Sampler& sampler, const Texture& mask, float u, float v) {
    const Color m = sampler.Sample(&mask, u, v);
    return m.a > 0 ? std::clamp(m.r / m.a, 0.0f, 1.0f) : 0.0f;
}

TEST(MaskRows, GreysAreTheSamplersBitForBit) {
    auto device = MakeDevice(kW, kH);
    struct Coordinates {
        float u0, v0, u1, v1;
        const char* what;
    };
    const Coordinates coordinates[] = {
        {0.5f / kW, 0.5f / kH, 1 + 0.5f / kW, 1 + 0.5f / kH, "the layers' quad"},
        {0, 0, 1, 1, "on texel corners"},
        {-0.3f, 1.2f, 1.45f, -0.15f, "beyond the edges, turned over"},
        {0.1f, 0.2f, 0.35f, 0.3f, "a small part enlarged"},
    };
    for (const MaskSize& size : kMaskSizes) {
        for (const bool maskAlpha : {false, true}) {
            auto mask = TextureOf(*device, GreyMask(size.w, size.h, maskAlpha));
            const Surface& surface = mask->surface();
            for (const TextureFilter filter : {TextureFilter::Linear, TextureFilter::Point}) {
                for (const TextureAddress address : {TextureAddress::Clamp, TextureAddress::Wrap}) {
                    const Sampler sampler(filter, address, address);
                    const LookSampling sampling{filter == TextureFilter::Linear, address, address};
                    for (const Coordinates& c : coordinates) {
                        const TriangleSetup setup = TexelRangeSetup(c.u0, c.v0, c.u1, c.v1);
                        for (const bool darkFirst : {true, false}) {
                            MaskWeights weights(surface, sampling, darkFirst, false);
                            std::vector<float> greys(kW);
                            int mismatches = 0;
                            for (int y = 0; y < kH; ++y) {
                                // Rows of changing spans, as the triangles of other shapes give them.
                                const int x0 = y % 3, x1 = kW - 1 - y % 5;
                                ASSERT_TRUE(weights.Greys(setup, y, x0, x1, greys.data()));
                                for (int x = x0; x <= x1; ++x) {
                                    const float g =
                                        ProgramGrey(sampler, *mask, setup.u.At(x, y), setup.v.At(x, y));
                                    if (greys[static_cast<size_t>(x - x0)] != (darkFirst ? g : 1 - g))
                                        ++mismatches;
                                }
                            }
                            EXPECT_EQ(mismatches, 0)
                                << size.what << (maskAlpha ? " (translucent)" : "") << ", " << c.what
                                << (filter == TextureFilter::Linear ? ", linear" : ", point")
                                << (address == TextureAddress::Wrap ? ", wrapped" : ", clamped")
                                << (darkFirst ? "" : ", light first");
                        }
                    }
                }
            }
        }
    }
}

TEST(MaskRows, WeightsPickAndSoftenByTheGrey) {
    // A mask of three columns, black, mid grey and white, stretched over the row by three.
    auto device = MakeDevice(kW, kH);
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(128, 128, 128));
    image.setPixel(2, 0, qRgb(255, 255, 255));
    auto mask = TextureOf(*device, image);
    const LookSampling point{false, TextureAddress::Clamp, TextureAddress::Clamp};
    // Nine pixels of the row show one texel each three: u runs a ninth a pixel.
    const TriangleSetup setup = TexelRangeSetup(0.5f / 9, 0.5f, 0.5f / 9 + kW / 9.0f, 0.5f);
    struct Case {
        bool darkFirst, soft;
        float t;
        uint8_t black, grey, white;
    };
    // Grey 128 is 0.50196 (0.49804 turned round); the soft edge is (1.2 t - g) / 0.2.
    const Case cases[] = {
        {true, false, 0.5f, 255, 0, 0},    {true, false, 0.51f, 255, 255, 0},
        {false, false, 0.5f, 0, 255, 255}, {false, false, 0.49f, 0, 0, 255},
        {true, true, 0.5f, 255, 125, 0},   {false, true, 0.46f, 0, 69, 255},
        {true, true, 0.06f, 92, 0, 0},
    };
    for (const Case& c : cases) {
        MaskWeights weights(mask->surface(), point, c.darkFirst, c.soft);
        std::vector<uint8_t> row(9);
        ASSERT_TRUE(weights.Row(setup, 0, 0, 8, c.t, row.data()));
        EXPECT_EQ(row, (std::vector<uint8_t>{c.black, c.black, c.black, c.grey, c.grey, c.grey, c.white,
                                             c.white, c.white}))
            << "t " << c.t << (c.darkFirst ? " dark first" : " light first") << (c.soft ? " soft" : " hard");
    }
}

TEST(MaskRows, TurnedQuadsAreLeftToThePixelProgram) {
    // The mask's rows run askew to the target's: no row of weights.
    auto device = MakeDevice(kW, kH);
    auto mask = TextureOf(*device, GreyMask(13, 7, false));
    const RasterVertex p0{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0};
    const RasterVertex p1{kW, 10, 0.5f, 1, 0xFFFFFFFFu, 1, 0};
    const RasterVertex p2{kW - 10, kH, 0.5f, 1, 0xFFFFFFFFu, 1, 1};
    MaskWeights weights(mask->surface(), LookSampling{}, true, false);
    std::vector<uint8_t> row(kW, 7);
    EXPECT_FALSE(weights.Row(SetUpTriangle(p0, p1, p2), 5, 0, kW - 1, 0.5f, row.data()));
    EXPECT_EQ(row, std::vector<uint8_t>(kW, 7));
}

}  // namespace
}  // namespace kav::d3d
