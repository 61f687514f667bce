// Clears in a scene are written together with the next draw into their target: every frame comes out
// byte for byte as with each clear written at once (outside a scene), on one thread or several, when
// the draw covers only part of the clear, when the cleared surface is next read as a picture, copied,
// locked, cleared again or read by an effect, and when no draw follows before the scene ends. Quads
// that lie wholly on a clear take their pixels out of it, laid over a black clear as copies; a draw
// that writes its rectangle whole (an opaque picture, a copy, a picture over an opaque target's black)
// leaves the clear under it unwritten.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/d3d/pixel.h"
#include "platform/d3d/surface.h"
#include "platform/d3d/tests/scene.h"

namespace kav::d3d {
namespace {

using namespace testing;

// Large enough for the band threads and for several fill chunks per band.
constexpr int kW = 640;
constexpr int kH = 420;

struct Rig {
    std::shared_ptr<SoftwareDevice> device;
    std::shared_ptr<Surface> back;
    std::shared_ptr<Texture> stage;    // a render target drawn into and then read as a picture
    std::shared_ptr<Texture> picture;  // a translucent picture
    std::shared_ptr<Texture> opaque;   // an opaque picture (X8R8G8B8)
    std::shared_ptr<Texture> screen;   // an opaque render target (X8R8G8B8), shown on the back buffer
};

Rig MakeRig(int threads) {
    Rig r;
    r.device = MakeDevice(kW, kH);
    r.device->SetDrawThreads(threads);
    r.back = r.device->GetRenderTarget();
    r.device->CreateTexture(200, 150, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, r.stage);
    QImage image = CoordinateImage(120, 90, 3).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (image.pixel(x, y) & 0x00FFFFFFu) | ((x * 7 + y * 3) % 256) << 24);
    r.picture = TextureOf(*r.device, image);
    r.opaque = TextureOf(*r.device, CoordinateImage(120, 90, 5).convertToFormat(QImage::Format_RGB32));
    r.device->CreateTexture(200, 150, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, r.screen);
    return r;
}

void Quad(Rig& r, float x0, float y0, float x1, float y1, uint32_t diffuse,
          const std::shared_ptr<Texture>& t) {
    EXPECT_EQ(DrawQuad(*r.device, MakeBuffer(*r.device, TexturedQuad(x0, y0, x1, y1, diffuse)), t), kOk);
}

// The fade effect from the picture to the stage, 40% on, over the quad (x0, y0)-(x1, y1) of the
// current target.
void DrawFade(Rig& r, float x0, float y0, float x1, float y1, float alpha) {
    std::shared_ptr<Effect> effect;
    ASSERT_EQ(r.device->CreateEffect("fade", effect), kOk);
    effect->SetTexture(effect->GetParameterByName("base_Tex"), r.picture);
    effect->SetTexture(effect->GetParameterByName("base_Texb"), r.stage);
    effect->SetFloat(effect->GetParameterByName("Progress"), 40);
    effect->SetFloat(effect->GetParameterByName("Alpha"), alpha);
    uint32_t passes = 0;
    effect->Begin(&passes);
    effect->BeginPass(0);
    r.device->SetStreamSource(MakeBuffer(*r.device, TexturedQuad(x0, y0, x1, y1, 0xFFFFFFFFu)), 0,
                              sizeof(QuadVertex));
    r.device->SetFVF(kFvfTexturedQuad);
    EXPECT_EQ(r.device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2), kOk);
    effect->EndPass();
    effect->End();
}

// A fade from the cleared stage to the picture, drawn into the (cleared) back buffer or into the stage
// itself.
void FadeFromStage(Rig& r, bool intoStage) {
    r.device->SetRenderTarget(r.stage->GetSurfaceLevel());
    r.device->Clear({}, 0xFF208020u);
    if (!intoStage) {
        r.device->SetRenderTarget(r.back);
        r.device->Clear({}, 0xFF000000u);
    }
    DrawFade(r, 10, 10, 130, 100, 0.9f);
    // The stage shown on the back buffer, so that the frame tells what was drawn into it.
    r.device->SetRenderTarget(r.back);
    Quad(r, 100, 120, 300, 270, 0xFFFFFFFFu, r.stage);
}

// Four quads side by side on a clear of `target` (which is then shown on the back buffer), as the
// areas of a program lie: the picture texel for texel, scaled, at a lower alpha, and at corners
// between pixels; and one quad that reaches over two of them.
void AreasSideBySide(Rig& r, const std::shared_ptr<Surface>& target, uint32_t clear) {
    r.device->SetRenderTarget(target);
    r.device->Clear({}, clear);
    Quad(r, 0, 0, 120, 90, 0xFFFFFFFFu, r.picture);
    Quad(r, 120, 0, 200, 90, 0xFFFFFFFFu, r.picture);
    Quad(r, 0, 90, 120, 150, 0x80FFFFFFu, r.picture);
    Quad(r, 120.5f, 90.25f, 170.5f, 140.75f, 0xFFFFFFFFu, r.picture);
    Quad(r, 150, 60, 190, 110, 0xA0FFFFFFu, r.picture);
    if (target != r.back) {
        r.device->SetRenderTarget(r.back);
        r.device->Clear({}, 0xFF302010u);
        Quad(r, 60, 70, 260, 220, 0xFFFFFFFFu, r.stage);
    }
}

// A fade between two pictures drawn into part of a black clear.
void FadeOnClear(Rig& r) {
    r.device->Clear({}, 0xFF000000u);
    DrawFade(r, 30, 20, 150, 110, 0.7f);
}

const Rect kBand{0, 40, kW, 200};

// Draws into the opaque screen target after a clear, then shows it on the back buffer.
void OnScreen(Rig& r, uint32_t clear, const std::function<void()>& draw) {
    r.device->SetRenderTarget(r.screen->GetSurfaceLevel());
    r.device->Clear({}, clear);
    draw();
    r.device->SetRenderTarget(r.back);
    Quad(r, 5, 7, 205, 157, 0xFFFFFFFFu, r.screen);
}

void Copying(Rig& r) {
    RenderStates states = r.device->GetRenderStates();
    states.alphaBlend = false;
    r.device->SetRenderStates(states);
}

struct Case {
    const char* name;
    std::function<void(Rig&)> draw;
};

const Case kCases[] = {
    {"a translucent quad over part of a translucent clear",
     [](Rig& r) {
         r.device->Clear({}, 0x80336699u);
         Quad(r, 10.5f, 100.25f, 300, 170, 0xC0FFFFFFu, r.picture);
     }},
    {"a clear of one rectangle, then a quad across it",
     [](Rig& r) {
         r.device->Clear(std::span(&kBand, 1), 0xFF102030u);
         Quad(r, 0, 0, kW, kH, 0x90FFFFFFu, r.picture);
     }},
    {"a smaller clear after a larger one",
     [](Rig& r) {
         r.device->Clear({}, 0xFF404040u);
         r.device->Clear(std::span(&kBand, 1), 0x40FF0000u);
         Quad(r, 30, 20, 250, 260, 0xFFFFFFFFu, r.picture);
     }},
    {"a larger clear after a smaller one",
     [](Rig& r) {
         r.device->Clear(std::span(&kBand, 1), 0x40FF0000u);
         r.device->Clear({}, 0xFF00FF00u);
         Quad(r, 30, 20, 250, 260, 0x80FFFFFFu, r.picture);
     }},
    {"a cleared target drawn into and then read as a picture",
     [](Rig& r) {
         r.device->Clear({}, 0xFF000000u);
         r.device->SetRenderTarget(r.stage->GetSurfaceLevel());
         r.device->Clear({}, 0x00FFFFFFu);
         Quad(r, 20, 10, 140, 100, 0xFFFFFFFFu, r.picture);
         r.device->SetRenderTarget(r.back);
         Quad(r, 5, 7, 205, 157, 0xE0FFFFFFu, r.stage);
     }},
    {"a cleared target read as a picture before anything is drawn into it",
     [](Rig& r) {
         r.device->SetRenderTarget(r.stage->GetSurfaceLevel());
         r.device->Clear({}, 0xA0203040u);
         r.device->SetRenderTarget(r.back);
         r.device->Clear({}, 0xFF000000u);
         Quad(r, 60, 70, 260, 220, 0xFFFFFFFFu, r.stage);
     }},
    {"a cleared target copied before anything is drawn into it",
     [](Rig& r) {
         r.device->SetRenderTarget(r.stage->GetSurfaceLevel());
         r.device->Clear({}, 0xFF00A0A0u);
         r.device->SetRenderTarget(r.back);
         const Rect from{0, 0, 100, 80};
         const Rect to{50, 60, 150, 140};
         EXPECT_EQ(r.device->StretchRect(r.stage->surface(), &from, *r.back, &to, TextureFilter::None), kOk);
     }},
    {"a clear followed by a fill of part of the same target",
     [](Rig& r) {
         r.device->Clear({}, 0xFF0000FFu);
         const Rect part{100, 100, 200, 150};
         EXPECT_EQ(r.device->ColorFill(*r.back, &part, 0xFFFFFF00u), kOk);
     }},
    {"an opaque picture laid one to one over part of a clear",
     [](Rig& r) {
         r.device->Clear({}, 0x80336699u);
         Quad(r, 10, 30, 130, 120, 0xFFFFFFFFu, r.opaque);
     }},
    {"an opaque picture scaled over part of a clear",
     [](Rig& r) {
         r.device->Clear({}, 0xFF336699u);
         Quad(r, 30.5f, 20, 250, 260.5f, 0xFFFFFFFFu, r.opaque);
     }},
    {"an opaque picture laid over part of a clear at part alpha",
     [](Rig& r) {
         r.device->Clear({}, 0xFF336699u);
         Quad(r, 30, 20, 250, 260, 0xB0FFFFFFu, r.opaque);
     }},
    {"a translucent picture copied over part of a clear",
     [](Rig& r) {
         Copying(r);
         r.device->Clear({}, 0xFF336699u);
         Quad(r, 30, 20, 250, 260, 0xC0FFFFFFu, r.picture);
     }},
    {"a translucent picture over part of an opaque target's black clear",
     [](Rig& r) { OnScreen(r, 0xFF000000u, [&] { Quad(r, 20.5f, 10, 150, 120, 0xC0FFFFFFu, r.picture); }); }},
    {"a translucent picture over all of an opaque target's black clear",
     [](Rig& r) { OnScreen(r, 0xFF000000u, [&] { Quad(r, -10, -5, 260, 200, 0xFFFFFFFFu, r.picture); }); }},
    {"a translucent picture over all of an opaque target's coloured clear",
     [](Rig& r) { OnScreen(r, 0xFF102030u, [&] { Quad(r, 0, 0, 200, 150, 0xFFFFFFFFu, r.picture); }); }},
    {"a clear that no draw follows", [](Rig& r) { r.device->Clear({}, 0x80808080u); }},
    {"a cleared target read by an effect", [](Rig& r) { FadeFromStage(r, false); }},
    {"a cleared target read by an effect drawing into it", [](Rig& r) { FadeFromStage(r, true); }},
    // Quads that lie wholly on a clear take their rectangles out of it.
    {"areas side by side over an opaque black clear",
     [](Rig& r) { AreasSideBySide(r, r.back, 0xFF000000u); }},
    {"areas side by side over an opaque black clear of a translucent target",
     [](Rig& r) { AreasSideBySide(r, r.stage->GetSurfaceLevel(), 0xFF000000u); }},
    {"areas side by side over a transparent clear",
     [](Rig& r) { AreasSideBySide(r, r.stage->GetSurfaceLevel(), 0u); }},
    {"areas side by side over a coloured clear",
     [](Rig& r) { AreasSideBySide(r, r.stage->GetSurfaceLevel(), 0x80402010u); }},
    {"areas side by side over a clear of black without full alpha",
     [](Rig& r) { AreasSideBySide(r, r.stage->GetSurfaceLevel(), 0x80000000u); }},
    {"a quad on the clear, then one across it and the rest of the clear",
     [](Rig& r) {
         r.device->Clear({}, 0xFF000000u);
         Quad(r, 40, 30, 160, 120, 0xC0FFFFFFu, r.picture);
         Quad(r, 100, 60, 300, 200, 0xFFFFFFFFu, r.picture);
     }},
    {"an effect drawn on the clear", [](Rig& r) { FadeOnClear(r); }},
};
TEST(DeferredClear, FramesMatchClearsWrittenAtOnce) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> reference = BackBufferAfter(MakeRig, c.draw, false, 1);
        for (int threads : {1, 4})
            EXPECT_TRUE(BackBufferAfter(MakeRig, c.draw, true, threads) == reference)
                << threads << " threads";
    }
}

TEST(DeferredClear, ARectangleTakenOutOfTheClearIsLeftToItsTaker) {
    constexpr uint32_t kMarker = 0xFF123456u;
    constexpr uint32_t kClear = 0xFF000000u;
    struct Take {
        const char* name;
        Rect rect;
        bool taken;
    };
    const Rect clear{10, 20, 110, 80};
    const Take takes[] = {
        {"inside", Rect{30, 30, 60, 50}, true},         {"the whole clear", clear, true},
        {"along an edge", Rect{10, 20, 110, 30}, true}, {"reaching out of it", Rect{0, 30, 60, 50}, false},
        {"outside it", Rect{120, 20, 130, 30}, false},  {"empty", Rect{30, 30, 30, 50}, false},
    };
    for (const Take& t : takes) {
        SCOPED_TRACE(t.name);
        Surface s(160, 100, Format::X8R8G8B8, Pool::Default, kUsageRenderTarget, 1);
        std::lock_guard lock(s.mutex());
        FillPixels(s, Rect{0, 0, 160, 100}, kMarker);
        s.DeferFill({clear, kClear});
        const auto pixel = s.TakeFilledRect(t.rect);
        EXPECT_EQ(pixel.has_value(), t.taken);
        if (pixel) {
            EXPECT_EQ(*pixel, kClear);
        }
        s.WriteDeferredFill();
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 160; ++x) {
                const bool cleared = x >= clear.left && x < clear.right && y >= clear.top && y < clear.bottom;
                const bool taken =
                    t.taken && x >= t.rect.left && x < t.rect.right && y >= t.rect.top && y < t.rect.bottom;
                ASSERT_EQ(s.Row(y)[x], cleared && !taken ? kClear : kMarker) << x << "," << y;
            }
        }
    }
}

TEST(DeferredClear, RectanglesTakenOneAfterAnotherLeaveTheRestOfTheClear) {
    Surface s(40, 30, Format::A8R8G8B8, Pool::Default, kUsageRenderTarget, 1);
    std::lock_guard lock(s.mutex());
    s.DeferFill({Rect{0, 0, 40, 30}, 0u});
    // Areas side by side, as a program lays them out, and then one across two of them.
    EXPECT_TRUE(s.TakeFilledRect(Rect{0, 0, 30, 20}));
    EXPECT_TRUE(s.TakeFilledRect(Rect{30, 0, 40, 20}));
    EXPECT_TRUE(s.TakeFilledRect(Rect{0, 20, 30, 30}));
    EXPECT_FALSE(s.TakeFilledRect(Rect{25, 15, 35, 25}));
    const std::vector<Surface::DeferredFill> left = s.TakeDeferredFill();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rect, (Rect{30, 20, 40, 30}));
    EXPECT_TRUE(s.TakeDeferredFill().empty());
}

TEST(DeferredClear, QuadsSideBySideLeaveNoPartOfTheClearThatTheyCoverToBeWritten) {
    for (const int threads : {1, 4}) {
        Rig r = MakeRig(threads);
        ASSERT_EQ(r.device->BeginScene(), kOk);
        r.device->Clear({}, 0xFF000000u);
        // Three quarters of the target under three quads; the picture texel for texel, scaled, translucent.
        Quad(r, 0, 0, 120, 90, 0xFFFFFFFFu, r.picture);
        Quad(r, 120, 0, kW, 90, 0xFFFFFFFFu, r.picture);
        Quad(r, 0, 90, 120, kH, 0x80FFFFFFu, r.picture);
        std::vector<Surface::DeferredFill> left;
        {
            std::lock_guard lock(r.back->mutex());
            left = r.back->TakeDeferredFill();
        }
        ASSERT_EQ(left.size(), 1u) << threads << " threads";
        EXPECT_EQ(left[0].rect, (Rect{120, 90, kW, kH}));
        ASSERT_EQ(r.device->EndScene(), kOk);
    }
}

TEST(DeferredClear, LockingTheTargetInTheSceneSeesTheClear) {
    Rig r = MakeRig(4);
    ASSERT_EQ(r.device->BeginScene(), kOk);
    ASSERT_EQ(r.device->Clear({}, 0xFF123456u), kOk);
    {
        LockedRect locked = r.back->Lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked.Row(kH - 1)[kW - 1], 0xFF123456u);
        locked.Row(0)[0] = 0xFFABCDEFu;  // written after the clear: kept
    }
    Quad(r, 100, 100, 110, 110, 0xFFFFFFFFu, r.picture);
    ASSERT_EQ(r.device->EndScene(), kOk);
    EXPECT_EQ(Pixel(*r.back, 0, 0), 0xFFABCDEFu);
    EXPECT_EQ(Pixel(*r.back, 200, 200), 0xFF123456u);
}

TEST(DeferredClear, ATextureClearedInASceneIsWrittenOnlyWhenItIsNextRead) {
    constexpr uint32_t kBefore = 0xFF123456u, kClear = 0xFF00A0A0u;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        Rig r = MakeRig(threads);
        Surface& stage = r.stage->surface();
        {
            std::lock_guard lock(stage.mutex());
            FillPixels(stage, Rect{0, 0, stage.width(), stage.height()}, kBefore);
        }
        // An area's surface cleared while a whole picture is shown in its place: nothing reads it.
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_EQ(r.device->BeginScene(), kOk);
            r.device->SetRenderTarget(r.stage->GetSurfaceLevel());
            ASSERT_EQ(r.device->Clear({}, kClear), kOk);
            r.device->SetRenderTarget(r.back);
            Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.opaque);
            ASSERT_EQ(r.device->EndScene(), kOk);
            ASSERT_EQ(r.device->Present(), kOk);
            std::lock_guard lock(stage.mutex());
            ASSERT_EQ(stage.Row(stage.height() / 2)[stage.width() / 2], kBefore) << "frame " << frame;
        }
        // Read as a picture in a later scene, it shows the clear.
        ASSERT_EQ(r.device->BeginScene(), kOk);
        Quad(r, 10, 20, 210, 170, 0xFFFFFFFFu, r.stage);
        ASSERT_EQ(r.device->EndScene(), kOk);
        EXPECT_EQ(Pixel(*r.back, 10, 20), kClear);
        EXPECT_EQ(Pixel(*r.back, 209, 169), kClear);
        EXPECT_EQ(Pixel(*r.back, 110, 95), kClear);
        // And through a lock.
        LockedRect locked = r.stage->Lock();
        EXPECT_EQ(locked.Row(0)[0], kClear);
    }
}

TEST(DeferredClear, ClearsFromAnotherThreadAreWrittenAtOnce) {
    Rig r = MakeRig(4);
    auto other = r.stage;
    ASSERT_EQ(r.device->BeginScene(), kOk);
    std::thread([&] {
        r.device->SetRenderTarget(other->GetSurfaceLevel());
        EXPECT_EQ(r.device->Clear({}, 0xFF00FF00u), kOk);
        // Read raw, as a thread that fills and then writes its own pixels does.
        std::lock_guard lock(other->surface().mutex());
        EXPECT_EQ(other->surface().Row(149)[199], 0xFF00FF00u);
    }).join();
    r.device->SetRenderTarget(r.back);
    ASSERT_EQ(r.device->EndScene(), kOk);
}

}  // namespace
}  // namespace kav::d3d
