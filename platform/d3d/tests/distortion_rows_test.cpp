// The wave, the ripple and the radial blur drawn a whole row at a time: each row they take is, channel
// for channel within two levels, the row their pixel program draws, laid over a translucent background
// at a partial alpha, through the progress from end to end, with clamped and repeated addressing,
// opaque and translucent pictures, rows longer than a chunk and of odd lengths; the rows they do not
// take (point filter, pictures of two sizes) they leave untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d/distortion_rows.h"
#include "platform/d3d/effect_library.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/pixel_shader.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/sampler.h"
#include "platform/d3d/surface.h"
#include "platform/d3d/texture.h"

namespace kav::d3d {
namespace {

// A picture of every level, translucent where `translucent`, stored premultiplied; an X8R8G8B8
// picture gets an alpha byte that must be read as opaque.
std::shared_ptr<Texture> Picture(int w, int h, int seed, Format format, bool translucent) {
    auto surface = std::make_shared<Surface>(w, h, format, Pool::Managed, 0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t a = translucent && x % 5 != 0 ? (x * 37 + y * 11 + seed * 50) % 256 : 255;
            const uint32_t straight =
                Argb(a, (x * 29 + seed) % 256, (y * 53 + seed * 7) % 256, (x * y + seed) % 256);
            surface->Row(y)[x] = format == Format::X8R8G8B8 ? (straight & 0x00FFFFFFu) | ((x * 7u) << 24)
                                                            : PremultiplyArgb(straight);
        }
    }
    return std::make_shared<Texture>(surface);
}

// The quad of the layers from (x0, y0) to (x1, y1), its texture coordinates over the whole picture.
struct Quad {
    float x0, y0, x1, y1;
};

TriangleSetup SetupOf(const Quad& q) {
    const float w = q.x1 - q.x0, h = q.y1 - q.y0;
    const RasterVertex a{q.x0, q.y0, 0.5f, 1, 0xFFFFFFFFu, 0.5f / w, 0.5f / h};
    const RasterVertex b{q.x1, q.y0, 0.5f, 1, 0xFFFFFFFFu, 1 + 0.5f / w, 0.5f / h};
    const RasterVertex c{q.x1, q.y1, 0.5f, 1, 0xFFFFFFFFu, 1 + 0.5f / w, 1 + 0.5f / h};
    return SetUpTriangle(a, b, c);
}

int LargestDifference(uint32_t p, uint32_t q) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(
            largest, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    return largest;
}

struct Pictures {
    int w, h;                  // of the incoming picture
    int outgoingW, outgoingH;  // of the outgoing one
    Format incomingFormat;
    bool translucent;
};

struct Sampling {
    TextureFilter filter;
    TextureAddress address;
};

TEST(DistortionRows, RowsTheyTakeMatchThePixelProgramWithinTwoLevels) {
    const Pictures pictures[] = {
        {37, 23, 37, 23, Format::A8R8G8B8, true},   // odd lengths, translucent
        {301, 6, 301, 6, Format::X8R8G8B8, false},  // longer than a chunk; an alpha byte read as opaque
        {37, 23, 30, 23, Format::A8R8G8B8, true},   // two sizes: left to the looks
    };
    const Sampling samplings[] = {{TextureFilter::Linear, TextureAddress::Clamp},
                                  {TextureFilter::Linear, TextureAddress::Wrap},
                                  {TextureFilter::Point, TextureAddress::Clamp}};
    int taken = 0, left = 0;
    for (const char* name : {"wave", "ripple", "radialblur"}) {
        const EffectDefinition* definition = EffectLibrary::Builtin().Find(name);
        ASSERT_NE(definition, nullptr);
        ASSERT_NE(definition->rows.distortion, nullptr) << name;
        for (const Pictures& p : pictures) {
            EffectValues values;
            values.textures[static_cast<size_t>(Param::BaseTex)] =
                Picture(p.w, p.h, 1, p.incomingFormat, p.translucent);
            values.textures[static_cast<size_t>(Param::BaseTexb)] =
                Picture(p.outgoingW, p.outgoingH, 2, Format::A8R8G8B8, p.translucent);
            values.alpha = 0.8f;
            const auto background = Picture(p.w, p.h, 3, Format::A8R8G8B8, true);
            const float w = static_cast<float>(p.w), h = static_cast<float>(p.h);
            // Texel for texel, half a pixel off, and at half size.
            for (const Quad quad : {Quad{0, 0, w, h}, Quad{0.5f, 0, w + 0.5f, h}, Quad{0, 0, w / 2, h / 2}}) {
                const TriangleSetup setup = SetupOf(quad);
                const int columns =
                    static_cast<int>(std::ceil(quad.x1)) - static_cast<int>(std::ceil(quad.x0));
                const int rows = static_cast<int>(std::ceil(quad.y1));
                const int x0 = static_cast<int>(std::ceil(quad.x0)), x1 = std::min(p.w, x0 + columns) - 1;
                for (const Sampling s : samplings) {
                    const Sampler sampler(s.filter, s.address, s.address);
                    const LookSampling sampling{s.filter == TextureFilter::Linear, s.address, s.address};
                    for (const float progress : {0.0f, 1.0f, 13.0f, 50.0f, 81.0f, 99.0f, 100.0f}) {
                        for (const bool opaqueOutgoing : {false, true}) {
                            values.progress = progress;
                            values.useAlphaTexb = opaqueOutgoing;
                            const Surface& in = values.texture(Param::BaseTex)->surface();
                            const Surface& out = values.texture(Param::BaseTexb)->surface();
                            const LookPicture looks[2] = {
                                {&in, in.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u},
                                {&out, opaqueOutgoing ? 0xFF000000u : 0u}};
                            const bool takes = s.filter == TextureFilter::Linear && p.outgoingW == p.w;
                            for (int y = 0; y < std::min(rows, p.h); ++y) {
                                std::vector<uint32_t> drawn(background->surface().Row(y),
                                                            background->surface().Row(y) + p.w);
                                std::vector<uint32_t> program = drawn;
                                const bool took = definition->rows.distortion->Draw(
                                    DistortionRowArgs{LookRowArgs{values, setup, looks, sampling, y, x0, x1},
                                                      drawn.data(), ToByte(values.alpha), true, false});
                                const std::string what = std::string(name) + " at " +
                                                         std::to_string(progress) + " row " +
                                                         std::to_string(y) + " of " + std::to_string(p.w) +
                                                         " x " + std::to_string(p.h);
                                ASSERT_EQ(took, takes) << what;
                                if (!took) {
                                    EXPECT_TRUE(
                                        std::equal(drawn.begin(), drawn.end(), background->surface().Row(y)))
                                        << what;
                                    ++left;
                                    continue;
                                }
                                ++taken;
                                definition->shader->ShadeSpan(ShadeSpanArgs{values, sampler, setup.u, setup.v,
                                                                            y, x0, x1, program.data(),
                                                                            BlendMode::Over, false});
                                int largest = 0;
                                for (int x = 0; x < p.w; ++x)
                                    largest = std::max(largest, LargestDifference(drawn[x], program[x]));
                                ASSERT_LE(largest, 2)
                                    << what << (opaqueOutgoing ? ", opaque" : "")
                                    << (s.address == TextureAddress::Wrap ? ", repeated" : "")
                                    << " on a quad from " << quad.x0;
                            }
                        }
                    }
                }
            }
        }
    }
    // Both kinds of row were met.
    EXPECT_GT(taken, 1000);
    EXPECT_GT(left, 1000);
}

// Pictures moved by parts of a texel, or scaled, and read across their edges: rows of one block and of a
// block and a pixel, a chunk and a pixel, columns beyond a clamped edge and the seam of a repeated
// picture, through the whole progress. Neighbouring texels of these pictures differ by up to 255 levels,
// so the rows' weights at 1/256 and their four roundings (across, down, the mix, the lay-down) come to
// three levels at worst against the program's floats; a texel read from the wrong place differs by far
// more.
TEST(DistortionRows, MovedAndScaledRowsMatchThePixelProgramAcrossSizesAndOffsets) {
    struct Case {
        int w, h;      // of both pictures
        float offset;  // of the quad, in pixels
        float scale;   // of the quad against the picture
        TextureAddress address;
        bool opaqueOutgoing;
    };
    const Case cases[] = {
        {8, 5, 0.25f, 1, TextureAddress::Clamp, false},  // one block
        {9, 5, -0.75f, 1, TextureAddress::Wrap, true},   // a block and a pixel
        {17, 4, 0.5f, 1, TextureAddress::Clamp, true},      {255, 3, 0.125f, 1, TextureAddress::Clamp, false},
        {257, 3, 0.6f, 1, TextureAddress::Wrap, false},      // a chunk and a pixel
        {263, 3, -2.4f, 1, TextureAddress::Clamp, true},     // starts left of the target
        {33, 40, 0.7f, 1, TextureAddress::Clamp, false},     // tall: the wave moves rows by more texels
        {64, 9, 0.3f, 0.93f, TextureAddress::Clamp, false},  // a little smaller
        {130, 7, 0.0f, 1.5f, TextureAddress::Wrap, true},    // larger
        {40, 6, 1.2f, 0.5f, TextureAddress::Clamp, true},    // half size
    };
    int rowsDrawn = 0;
    for (const char* name : {"wave", "ripple", "radialblur"}) {
        const EffectDefinition* definition = EffectLibrary::Builtin().Find(name);
        ASSERT_NE(definition, nullptr);
        ASSERT_NE(definition->rows.distortion, nullptr) << name;
        for (const Case& c : cases) {
            EffectValues values;
            values.textures[static_cast<size_t>(Param::BaseTex)] =
                Picture(c.w, c.h, 4, Format::A8R8G8B8, true);
            values.textures[static_cast<size_t>(Param::BaseTexb)] =
                Picture(c.w, c.h, 5, Format::A8R8G8B8, true);
            values.alpha = 0.8f;
            values.useAlphaTexb = c.opaqueOutgoing;
            const Surface& in = values.texture(Param::BaseTex)->surface();
            const Surface& out = values.texture(Param::BaseTexb)->surface();
            const LookPicture looks[2] = {{&in, 0u}, {&out, c.opaqueOutgoing ? 0xFF000000u : 0u}};
            const Quad quad{c.offset, 0, c.offset + static_cast<float>(c.w) * c.scale,
                            static_cast<float>(c.h) * c.scale};
            const TriangleSetup setup = SetupOf(quad);
            const int x0 = std::max(0, static_cast<int>(std::ceil(quad.x0)));
            const int x1 = static_cast<int>(std::ceil(quad.x1)) - 1;
            const int rows = static_cast<int>(std::ceil(quad.y1));
            const auto background = Picture(x1 + 1, rows, 6, Format::A8R8G8B8, true);
            const Sampler sampler(TextureFilter::Linear, c.address, c.address);
            const LookSampling sampling{true, c.address, c.address};
            for (float progress = 0; progress <= 100; progress += 2.5f) {
                values.progress = progress;
                for (int y = 0; y < rows; ++y) {
                    const uint32_t* under = background->surface().Row(y);
                    std::vector<uint32_t> drawn(under, under + x1 + 1);
                    std::vector<uint32_t> program = drawn;
                    const std::string what = std::string(name) + " at " + std::to_string(progress) + " row " +
                                             std::to_string(y) + " of " + std::to_string(c.w) + " x " +
                                             std::to_string(c.h) + " from " + std::to_string(c.offset) +
                                             " at scale " + std::to_string(c.scale);
                    ASSERT_TRUE(definition->rows.distortion->Draw(
                        DistortionRowArgs{LookRowArgs{values, setup, looks, sampling, y, x0, x1},
                                          drawn.data(), ToByte(values.alpha), true, false}))
                        << what;
                    definition->shader->ShadeSpan(ShadeSpanArgs{values, sampler, setup.u, setup.v, y, x0, x1,
                                                                program.data(), BlendMode::Over, false});
                    for (int x = 0; x <= x1; ++x)
                        ASSERT_LE(LargestDifference(drawn[x], program[x]), 3)
                            << what << " column " << x << ": " << std::hex << drawn[x] << " against "
                            << program[x];
                    ++rowsDrawn;
                }
            }
        }
    }
    EXPECT_GT(rowsDrawn, 3000);
}

}  // namespace
}  // namespace kav::d3d
