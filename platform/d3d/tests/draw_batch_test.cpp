// Draws of a scene on the scene's thread wait and are drawn together, in one run of the band threads:
// every frame comes out byte for byte as with each draw made at once (outside a scene, on one thread),
// when a picture is drawn into a texture and that texture into the frame (also when every band of the
// frame waits for the texture), when a surface already read is drawn into, locked and rewritten, filled
// or copied into before the scene ends, and when a texture that reads another is read in turn; a frame
// of an area's effect and a few large quads hands the band threads one run.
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

// Large enough for the band threads.
constexpr int kW = 640;
constexpr int kH = 420;

struct Rig {
    std::shared_ptr<SoftwareDevice> device;
    std::shared_ptr<Surface> back;
    std::shared_ptr<Texture> area;     // an area's render target, drawn into and then shown
    std::shared_ptr<Texture> second;   // another render target
    std::shared_ptr<Texture> picture;  // a translucent picture
    std::shared_ptr<Texture> opaque;   // an opaque picture
};

Rig MakeRig(int threads) {
    Rig r;
    r.device = MakeDevice(kW, kH);
    r.device->SetDrawThreads(threads);
    r.back = r.device->GetRenderTarget();
    r.device->CreateTexture(320, 300, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, r.area);
    r.device->CreateTexture(200, 150, kUsageRenderTarget, Format::A8R8G8B8, Pool::Default, r.second);
    QImage image = CoordinateImage(160, 120, 3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (image.pixel(x, y) & 0x00FFFFFFu) | ((x * 5 + y * 3) % 256) << 24);
    r.picture = TextureOf(*r.device, image);
    r.opaque = TextureOf(*r.device, CoordinateImage(160, 120, 9).convertToFormat(QImage::Format_RGB32));
    return r;
}

void Quad(Rig& r, float x0, float y0, float x1, float y1, uint32_t diffuse,
          const std::shared_ptr<Texture>& t) {
    EXPECT_EQ(DrawQuad(*r.device, MakeBuffer(*r.device, TexturedQuad(x0, y0, x1, y1, diffuse)), t), kOk);
}

void Target(Rig& r, const std::shared_ptr<Texture>& t) {
    ASSERT_EQ(r.device->SetRenderTarget(t ? t->GetSurfaceLevel() : r.back), kOk);
}

// The transition `name` from `from` to `to`, `progress` percent on, over the whole of the current target.
void Transition(Rig& r, const char* name, const std::shared_ptr<Texture>& from,
                const std::shared_ptr<Texture>& to, float progress, float w, float h) {
    std::shared_ptr<Effect> effect;
    ASSERT_EQ(r.device->CreateEffect(name, effect), kOk);
    effect->SetTexture(effect->GetParameterByName("base_Tex"), from);
    effect->SetTexture(effect->GetParameterByName("base_Texb"), to);
    effect->SetFloat(effect->GetParameterByName("Progress"), progress);
    effect->SetFloat(effect->GetParameterByName("Alpha"), 1);
    EXPECT_EQ(
        DrawEffectQuad(*r.device, *effect, MakeBuffer(*r.device, TexturedQuad(0, 0, w, h, 0xFFFFFFFFu))),
        kOk);
}

void Fade(Rig& r, const std::shared_ptr<Texture>& from, const std::shared_ptr<Texture>& to, float progress,
          float w, float h) {
    Transition(r, "fade", from, to, progress, w, h);
}

// Rewrites every pixel of a texture through a lock.
void Rewrite(const std::shared_ptr<Texture>& t, uint32_t pixel) {
    LockedRect locked = t->Lock();
    ASSERT_TRUE(locked);
    for (int y = 0; y < t->surface().height(); ++y)
        std::fill_n(locked.Row(y), t->surface().width(), pixel);
}

// An area drawn into its texture by an effect, then shown on the frame among other quads.
void AreaOnFrame(Rig& r) {
    r.device->Clear({}, 0xFF000000u);
    Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.opaque);
    Target(r, r.area);
    r.device->Clear({}, 0u);
    Fade(r, r.picture, r.opaque, 35, 320, 300);
    Target(r, nullptr);
    Quad(r, 300, 100, 620, 400, 0xFFFFFFFFu, r.area);
    Quad(r, 10.5f, 250.25f, 250, 410, 0xC0FFFFFFu, r.picture);
}

struct Case {
    const char* name;
    std::function<void(Rig&)> draw;
};

const Case kCases[] = {
    {"an area drawn into its texture and then onto the frame", AreaOnFrame},
    // Every band of the frame reads the area, whose bands take long: the threads that find no band
    // left wait for the area and then share the frame's bands.
    {"an area drawn through a costly transition, then over the whole frame",
     [](Rig& r) {
         Target(r, r.area);
         Transition(r, "ripple", r.picture, r.opaque, 40, 320, 300);
         Target(r, nullptr);
         Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.area);
         Quad(r, 20, 20, 300, 200, 0x80FFFFFFu, r.area);
     }},
    {"a picture drawn, then rewritten through a lock and drawn again",
     [](Rig& r) {
         Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.picture);
         Rewrite(r.picture, 0x80402010u);
         Quad(r, 100, 50, 400, 300, 0xFFFFFFFFu, r.picture);
     }},
    {"a texture shown, then drawn into and shown again",
     [](Rig& r) {
         Target(r, r.area);
         Quad(r, 0, 0, 320, 300, 0xFFFFFFFFu, r.opaque);
         Target(r, nullptr);
         Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.area);
         Target(r, r.area);
         Quad(r, 20, 20, 300, 280, 0xA0FFFFFFu, r.picture);
         Target(r, nullptr);
         Quad(r, 300, 100, 620, 400, 0xFFFFFFFFu, r.area);
     }},
    {"a texture shown, then filled and copied into",
     [](Rig& r) {
         Target(r, r.area);
         Quad(r, 0, 0, 320, 300, 0xFFFFFFFFu, r.picture);
         Target(r, nullptr);
         Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.area);
         const Rect part{10, 10, 200, 100};
         EXPECT_EQ(r.device->ColorFill(r.area->surface(), &part, 0xFF00FF00u), kOk);
         const Rect from{0, 0, 150, 100};
         const Rect to{100, 150, 250, 250};
         EXPECT_EQ(
             r.device->StretchRect(r.opaque->surface(), &from, r.area->surface(), &to, TextureFilter::None),
             kOk);
         Quad(r, 320, 0, 640, 300, 0x90FFFFFFu, r.area);
     }},
    {"a texture that reads another, read in turn",
     [](Rig& r) {
         Target(r, r.second);
         Quad(r, 0, 0, 200, 150, 0xFFFFFFFFu, r.opaque);
         Target(r, r.area);
         Fade(r, r.second, r.picture, 60, 320, 300);
         Target(r, r.second);
         Quad(r, 0, 0, 200, 150, 0xFFFFFFFFu, r.area);
         Target(r, nullptr);
         Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.area);
         Quad(r, 400, 200, 600, 350, 0xFFFFFFFFu, r.second);
     }},
    {"the frame read back before the scene ends",
     [](Rig& r) {
         AreaOnFrame(r);
         std::shared_ptr<Surface> copy;
         ASSERT_EQ(r.device->CreateOffscreenPlainSurface(kW, kH, Format::A8R8G8B8, Pool::SystemMem, copy),
                   kOk);
         ASSERT_EQ(r.device->GetRenderTargetData(*r.back, *copy), kOk);
         Target(r, r.area);
         Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.picture);
         std::lock_guard lock(copy->mutex());
         const uint32_t shown = copy->Row(200)[400];
         EXPECT_EQ(shown, Pixel(*r.back, 400, 200));
     }},
};

TEST(DrawBatch, FramesMatchDrawsMadeAtOnce) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> reference = BackBufferAfter(MakeRig, c.draw, false, 1);
        for (int threads : {1, 4})
            EXPECT_TRUE(BackBufferAfter(MakeRig, c.draw, true, threads) == reference)
                << threads << " threads";
    }
}

TEST(DrawBatch, AFrameOfAnAreaAndLargeQuadsIsOneRun) {
    Rig r = MakeRig(4);
    const uint64_t before = r.device->BandsDrawn().runs;
    ASSERT_EQ(r.device->BeginScene(), kOk);
    AreaOnFrame(r);
    // Nothing is drawn before the scene's end.
    EXPECT_EQ(r.device->BandsDrawn().runs, before);
    ASSERT_EQ(r.device->EndScene(), kOk);
    EXPECT_EQ(r.device->BandsDrawn().runs, before + 1);
}

TEST(DrawBatch, APresentDrawsTheSceneSoFar) {
    Rig r = MakeRig(4);
    ASSERT_EQ(r.device->BeginScene(), kOk);
    Quad(r, 0, 0, kW, kH, 0xFFFFFFFFu, r.opaque);
    ASSERT_EQ(r.device->Present(), kOk);
    // Read on another thread, whose locks do not draw the scene's draws: they were drawn before the
    // present returned.
    uint32_t shown = 0;
    std::thread([&] { shown = Pixel(*r.back, 0, 0); }).join();
    LockedRect opaque = r.opaque->Lock();
    EXPECT_EQ(shown, opaque.Row(0)[0] | 0xFF000000u);
    opaque.Unlock();
    ASSERT_EQ(r.device->EndScene(), kOk);
}

}  // namespace
}  // namespace kav::d3d
