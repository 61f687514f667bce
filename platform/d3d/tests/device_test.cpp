#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

struct CoverCase {
    Rect rect;
};

class QuadCoverage : public ::testing::TestWithParam<CoverCase> {};

// A quad covers exactly the columns left .. right - 1 and rows top .. bottom - 1, and pixel i of the
// quad shows texel i.
TEST_P(QuadCoverage, CoversExactlyItsRectangleTexelForTexel) {
    const Rect r = GetParam().rect;
    auto device = MakeDevice(12, 10);
    const QImage picture = CoordinateImage(r.Width(), r.Height(), 1);
    auto texture = TextureOf(*device, picture);
    auto vb = MakeBuffer(*device, TexturedQuad(r.left, r.top, r.right, r.bottom, 0xFFFF0000u));
    ASSERT_EQ(DrawQuad(*device, vb, texture), kOk);
    auto target = device->GetRenderTarget();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const uint32_t expected = inside ? picture.pixel(x - r.left, y - r.top) : 0u;
            ASSERT_EQ(Pixel(*target, x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rects, QuadCoverage,
                         ::testing::Values(CoverCase{{0, 0, 12, 10}}, CoverCase{{2, 3, 9, 7}},
                                           CoverCase{{5, 5, 6, 6}}, CoverCase{{0, 4, 12, 5}},
                                           CoverCase{{7, 0, 8, 10}}));

struct BlendCase {
    uint32_t texel;       // straight ARGB of the picture
    uint32_t diffuse;     // vertex colour
    uint32_t background;  // straight ARGB cleared before
    uint32_t expected;    // stored premultiplied pixel
};

class FixedPipeline : public ::testing::TestWithParam<BlendCase> {};

// Colour from the texture, alpha texture x diffuse, blended source-over onto the target; the same
// whether texels map one to one or are scaled.
TEST_P(FixedPipeline, BlendsTextureAlphaTimesVertexAlpha) {
    const BlendCase c = GetParam();
    for (int textureSize : {4, 2, 3}) {
        auto device = MakeDevice(4, 4);
        ASSERT_EQ(device->Clear({}, c.background), kOk);
        QImage picture(textureSize, textureSize, QImage::Format_ARGB32);
        picture.fill(c.texel);
        auto vb = MakeBuffer(*device, TexturedQuad(0, 0, 4, 4, c.diffuse));
        ASSERT_EQ(DrawQuad(*device, vb, TextureOf(*device, picture)), kOk);
        EXPECT_EQ(Pixel(*device->GetRenderTarget(), 2, 2), c.expected) << "texture size " << textureSize;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedPipeline,
    ::testing::Values(BlendCase{0xFFFF0000u, 0xFFFF0000u, 0x00000000u, 0xFFFF0000u},
                      // half-alpha vertex over transparent: premultiplied red 128, alpha 128
                      BlendCase{0xFFFF0000u, 0x80FF0000u, 0x00000000u, 0x80800000u},
                      // over opaque blue: 128 red, 127 blue left
                      BlendCase{0xFFFF0000u, 0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu},
                      // the diffuse colour does not tint the texture
                      BlendCase{0xFF00FF00u, 0xFFFF0000u, 0xFF000000u, 0xFF00FF00u},
                      // a transparent texel leaves the target
                      BlendCase{0x00000000u, 0xFFFF0000u, 0xFF102030u, 0xFF102030u},
                      // a zero vertex alpha draws nothing
                      BlendCase{0xFFFFFFFFu, 0x00FF0000u, 0xFF102030u, 0xFF102030u}));

// Every channel of a premultiplied pixel times k / 255, rounded to nearest.
uint32_t ScaleChannels(uint32_t p, uint32_t k) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = static_cast<double>((p >> shift) & 0xFF);
        out |= static_cast<uint32_t>(std::lround(c * k / 255.0)) << shift;
    }
    return out;
}

// Rows drawn one to one, wider than any vector step and with ragged ends, give per pixel the texel
// scaled by the vertex alpha laid over the target, on a target with alpha and on an opaque one.
TEST(SoftwareDevice, OneToOneRowsMatchThePerPixelBlend) {
    constexpr int kW = 77, kH = 3;
    for (const Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        for (const uint32_t vertexAlpha : {0xFFu, 0xC0u, 0x01u}) {
            PresentParameters p{kW, kH, format, nullptr};
            auto device = SoftwareDevice::Create(p);
            ASSERT_TRUE(device);
            device->SetRenderStates(RenderStates::Player());
            QImage picture(kW, kH, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const int a = (x * 37 + y * 91) % 256;
                    picture.setPixel(x, y, qRgba(a * ((x + 1) % 5) / 4, a * (y % 3) / 2, a / 3, a));
                }
            }
            auto texture = TextureOf(*device, picture);
            auto target = device->GetRenderTarget();
            std::vector<uint32_t> before(kW * kH);
            {
                std::lock_guard lock(target->mutex());
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        const uint32_t a =
                            format == Format::X8R8G8B8 ? 0xFFu : static_cast<uint32_t>(x * 3 + y) % 256;
                        target->Row(y)[x] =
                            (a << 24) | ScaleChannels(0x00C08040u + static_cast<uint32_t>(x), a);
                        before[y * kW + x] = target->Row(y)[x];
                    }
                }
            }
            auto vb = MakeBuffer(*device, TexturedQuad(0, 0, kW, kH, (vertexAlpha << 24) | 0xFFFFFFu));
            ASSERT_EQ(DrawQuad(*device, vb, texture), kOk);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    uint32_t texel;
                    {
                        std::lock_guard lock(texture->surface().mutex());
                        texel = texture->surface().Row(y)[x];
                    }
                    const uint32_t src = ScaleChannels(texel, vertexAlpha);
                    uint32_t expected = src + ScaleChannels(before[y * kW + x], 255 - (src >> 24));
                    if (format == Format::X8R8G8B8) expected |= 0xFF000000u;
                    ASSERT_EQ(Pixel(*target, x, y), expected)
                        << "pixel " << x << "," << y << " vertex alpha " << vertexAlpha;
                }
            }
        }
    }
}

// A target large enough to be drawn in bands comes out pixel for pixel as when drawn by one thread:
// no band boundary loses, repeats or shifts a row, for rows drawn one to one and for scaled ones.
TEST(SoftwareDevice, BandedDrawEqualsTheOneThreadDraw) {
    constexpr int kW = 520, kH = 521;
    const QImage picture = CoordinateImage(kW, kH, 5);
    const QImage small = CoordinateImage(37, 41, 9);
    const auto draw = [&](int threads) {
        auto device = MakeDevice(kW, kH);
        device->SetDrawThreads(threads);
        EXPECT_EQ(device->Clear({}, 0xFF204060u), kOk);
        // One to one over the whole target, then a scaled picture, half transparent, over part of it.
        EXPECT_EQ(DrawQuad(*device, MakeBuffer(*device, TexturedQuad(0, 0, kW, kH, 0xFFFFFFFFu)),
                           TextureOf(*device, picture)),
                  kOk);
        EXPECT_EQ(DrawQuad(*device, MakeBuffer(*device, TexturedQuad(13.5f, 7.25f, 510, 517, 0x80FFFFFFu)),
                           TextureOf(*device, small)),
                  kOk);
        auto target = device->GetRenderTarget();
        std::lock_guard lock(target->mutex());
        const auto bytes = target->bytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const std::vector<uint8_t> one = draw(1);
    for (int threads : {2, 3, 4})
        EXPECT_TRUE(draw(threads) == one) << threads << " threads";
}

// A large opaque picture drawn one to one (written past the caches) gives what the per-pixel path gives:
// every texel with full alpha whatever its unused byte held, the pixels around it untouched, on a
// target with alpha and an opaque one, from a column that starts no vector store, on one thread and
// in bands.
TEST(SoftwareDevice, LargeOpaqueCopyMatchesThePerPixelPath) {
    constexpr int kW = 640, kH = 480, kPictureW = 601, kPictureH = 443;
    const auto draw = [&](Format format, PixelPaths paths, int threads) {
        auto device = SoftwareDevice::Create({kW, kH, format, nullptr});
        device->SetRenderStates(RenderStates::Player());
        device->SetPixelPaths(paths);
        device->SetDrawThreads(threads);
        EXPECT_EQ(device->Clear({}, 0x80204060u), kOk);
        std::shared_ptr<Texture> picture;
        device->CreateTexture(kPictureW, kPictureH, 0, Format::X8R8G8B8, Pool::Managed, picture);
        {
            Surface& s = picture->surface();
            std::lock_guard lock(s.mutex());
            for (int y = 0; y < kPictureH; ++y) {
                for (int x = 0; x < kPictureW; ++x)
                    s.Row(y)[x] = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
            }
        }
        EXPECT_EQ(DrawQuad(*device,
                           MakeBuffer(*device, TexturedQuad(3, 5, 3 + kPictureW, 5 + kPictureH, 0xFFFFFFFFu)),
                           picture),
                  kOk);
        auto target = device->GetRenderTarget();
        std::lock_guard lock(target->mutex());
        const auto bytes = target->bytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    for (const Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        const std::vector<uint8_t> expected = draw(format, PixelPaths::Scalar, 1);
        for (int threads : {1, 4})
            EXPECT_TRUE(draw(format, PixelPaths::Vector, threads) == expected)
                << (format == Format::X8R8G8B8 ? "opaque" : "alpha") << " target, " << threads << " threads";
    }
}

// The tiled areas of a program laid into an opaque frame over its black clear, with small pictures laid
// over them afterwards (a statistics line in a corner, a strip across two areas' edge): each pixel of
// an area is its texel made opaque, whatever the texel's alpha or unused byte, and each pixel under a
// later picture is that picture laid over the area's pixel, on one thread and in bands.
TEST(SoftwareDevice, TiledAreasAndPicturesOverThemGiveEachPixelItsTexels) {
    constexpr int kW = 960, kH = 540;
    struct Placed {
        int x, y, w, h;
        Format format;
        uint32_t alpha;  // of the texels, before premultiplying; 0: every alpha by turns
    };
    const Placed areas[] = {
        {0, 0, 720, 405, Format::X8R8G8B8, 255},  // large enough to be copied past the caches
        {720, 0, 240, 405, Format::A8R8G8B8, 0},
        {0, 405, 720, 135, Format::A8R8G8B8, 255},
        {720, 405, 240, 135, Format::A8R8G8B8, 0},
        {4, 3, 60, 20, Format::A8R8G8B8, 0},       // laid over the first area's corner
        {600, 395, 300, 20, Format::A8R8G8B8, 0},  // laid over four areas' edges
    };
    // channel x alpha / 255, rounded to nearest, for each channel.
    const auto scale = [](uint32_t pixel, uint32_t alpha) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((2 * ((pixel >> shift) & 0xFF) * alpha + 255) / 510) << shift;
        return out;
    };
    for (int threads : {1, 4}) {
        auto device = SoftwareDevice::Create({kW, kH, Format::X8R8G8B8, nullptr});
        device->SetRenderStates(RenderStates::Player());
        device->SetDrawThreads(threads);
        ASSERT_EQ(device->Clear({}, 0xFF000000u), kOk);
        std::vector<std::shared_ptr<Texture>> textures;
        for (size_t i = 0; i < std::size(areas); ++i) {
            const Placed& a = areas[i];
            std::shared_ptr<Texture> t;
            ASSERT_EQ(device->CreateTexture(a.w, a.h, 0, a.format, Pool::Managed, t), kOk);
            Surface& s = t->surface();
            std::lock_guard lock(s.mutex());
            for (int y = 0; y < a.h; ++y) {
                for (int x = 0; x < a.w; ++x) {
                    const auto seed = static_cast<uint32_t>(x * 2654435761u ^ (y + 7 * i) * 40503u);
                    if (a.format == Format::X8R8G8B8) {
                        s.Row(y)[x] = seed;  // the unused byte holds anything
                        continue;
                    }
                    const uint32_t alpha = a.alpha != 0 ? a.alpha : (seed >> 24);
                    s.Row(y)[x] = scale(0xFF000000u | (seed & 0xFFFFFFu), alpha);
                }
            }
            textures.push_back(t);
        }
        for (size_t i = 0; i < std::size(areas); ++i) {
            const Placed& a = areas[i];
            ASSERT_EQ(
                DrawQuad(*device,
                         MakeBuffer(*device, TexturedQuad(static_cast<float>(a.x), static_cast<float>(a.y),
                                                          static_cast<float>(a.x + a.w),
                                                          static_cast<float>(a.y + a.h), 0xFFFFFFFFu)),
                         textures[i]),
                kOk);
        }
        // Worked out pixel by pixel: the clear, then each picture laid over what is there.
        std::vector<uint32_t> expected(static_cast<size_t>(kW) * kH, 0xFF000000u);
        for (size_t i = 0; i < std::size(areas); ++i) {
            const Placed& a = areas[i];
            const Surface& s = textures[i]->surface();
            for (int y = 0; y < a.h; ++y) {
                for (int x = 0; x < a.w; ++x) {
                    uint32_t texel = s.Row(y)[x];
                    if (a.format == Format::X8R8G8B8) texel |= 0xFF000000u;
                    uint32_t& d = expected[static_cast<size_t>(a.y + y) * kW + static_cast<size_t>(a.x + x)];
                    d = (texel + scale(d, 255 - (texel >> 24))) | 0xFF000000u;
                }
            }
        }
        auto target = device->GetRenderTarget();
        std::lock_guard lock(target->mutex());
        int wrong = 0;
        for (int y = 0; y < kH && wrong < 5; ++y) {
            for (int x = 0; x < kW && wrong < 5; ++x) {
                const uint32_t want = expected[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
                if (target->Row(y)[x] != want) {
                    ADD_FAILURE() << threads << " threads: pixel " << x << "," << y << " is " << std::hex
                                  << target->Row(y)[x] << ", not " << want;
                    ++wrong;
                }
            }
        }
    }
}

TEST(SoftwareDevice, WithoutTextureDrawsTheDiffuseColour) {
    auto device = MakeDevice(4, 4);
    auto vb = MakeBuffer(*device, TexturedQuad(0, 0, 4, 4, 0xFF00FF00u));
    ASSERT_EQ(DrawQuad(*device, vb, nullptr), kOk);
    EXPECT_EQ(Pixel(*device->GetRenderTarget(), 1, 1), 0xFF00FF00u);
}

TEST(SoftwareDevice, RenderTargetTextureCanBeDrawnAgain) {
    auto device = MakeDevice(8, 8);
    std::shared_ptr<Texture> area;
    ASSERT_EQ(device->CreateTexture(4, 4, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, area), kOk);
    auto backBuffer = device->GetRenderTarget();
    ASSERT_EQ(device->SetRenderTarget(area->GetSurfaceLevel()), kOk);
    ASSERT_EQ(device->Clear({}, 0xFF0000FFu), kOk);
    ASSERT_EQ(device->SetRenderTarget(backBuffer), kOk);
    auto vb = MakeBuffer(*device, TexturedQuad(4, 4, 8, 8, 0xFFFFFFFFu));
    ASSERT_EQ(DrawQuad(*device, vb, area), kOk);
    EXPECT_EQ(Pixel(*backBuffer, 5, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(*backBuffer, 3, 3), 0u);
}

TEST(SoftwareDevice, RejectsBadDrawCalls) {
    auto device = MakeDevice(4, 4);
    auto vb = MakeBuffer(*device, TexturedQuad(0, 0, 4, 4, 0xFFFFFFFFu));
    device->SetStreamSource(vb, 0, 28);
    device->SetFVF(kFvfTexturedQuad);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 3), kInvalidCall);  // needs 5 vertices
    device->SetStreamSource(vb, 0, 20);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2), kInvalidCall);  // wrong stride
    device->SetStreamSource(nullptr, 0, 28);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2), kInvalidCall);
}

TEST(SoftwareDevice, PresentsTheBackBufferIntoAnImage) {
    auto presenter = std::make_shared<ImagePresenter>();
    PresentParameters p{6, 4, Format::X8R8G8B8, presenter};
    auto device = SoftwareDevice::Create(p);
    ASSERT_TRUE(device);
    ASSERT_EQ(device->Clear({}, 0xFF112233u), kOk);
    const Rect corner{0, 0, 2, 2};
    ASSERT_EQ(device->Clear(std::span(&corner, 1), 0xFFFFFFFFu), kOk);
    ASSERT_EQ(device->Present(), kOk);
    const QImage frame = presenter->LastFrame();
    ASSERT_EQ(frame.size(), QSize(6, 4));
    EXPECT_EQ(frame.pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(frame.pixel(2, 2), 0xFF112233u);
    EXPECT_EQ(presenter->PresentCount(), 1);
}

TEST(SoftwareDevice, AdditionalSwapChainPresentsItsOwnBackBuffer) {
    auto device = MakeDevice(4, 4);
    auto presenter = std::make_shared<ImagePresenter>();
    std::shared_ptr<SwapChain> chain;
    ASSERT_EQ(device->CreateAdditionalSwapChain({3, 2, Format::X8R8G8B8, presenter}, chain), kOk);
    ASSERT_EQ(device->SetRenderTarget(chain->GetBackBuffer()), kOk);
    ASSERT_EQ(device->Clear({}, 0xFF00FF00u), kOk);
    ASSERT_EQ(chain->Present(), kOk);
    EXPECT_EQ(presenter->LastFrame().pixel(2, 1), 0xFF00FF00u);
}

// Loader threads write into textures under each texture's own lock while the render thread draws
// them; every frame sees a whole picture, never half of one.
TEST(SoftwareDevice, TexturesFilledOnOtherThreadsAreDrawnWhole) {
    auto device = MakeDevice(8, 8);
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(8, 8, kUsageNone, Format::A8R8G8B8, Pool::Managed, texture), kOk);
    auto vb = MakeBuffer(*device, TexturedQuad(0, 0, 8, 8, 0xFFFFFFFFu));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        uint32_t colours[2] = {0xFFFF0000u, 0xFF0000FFu};
        for (int i = 0; !stop; ++i) {
            LockedRect locked = texture->Lock();
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x)
                    locked.Row(y)[x] = colours[i % 2];
            }
        }
    });
    auto target = device->GetRenderTarget();
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_EQ(DrawQuad(*device, vb, texture), kOk);
        const uint32_t first = Pixel(*target, 0, 0);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(Pixel(*target, x, y), first);
        }
    }
    stop = true;
    writer.join();
}

}  // namespace
}  // namespace kav::d3d
