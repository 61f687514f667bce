#pragma once
// Test helpers: a small software device and quads in the layers' vertex layout.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/effect.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/software_device.h"

namespace kav::d3d::testing {

struct QuadVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 28);

// The layers' textured quad over (x0, y0) - (x1, y1) with the half-texel shift.
inline std::vector<QuadVertex> TexturedQuad(float x0, float y0, float x1, float y1, uint32_t diffuse) {
    const float w = x1 - x0;
    const float h = y1 - y0;
    return {{x0, y0, 0.5f, 1, diffuse, 0.5f / w, 0.5f / h},
            {x1, y0, 0.5f, 1, diffuse, 1 + 0.5f / w, 0.5f / h},
            {x1, y1, 0.5f, 1, diffuse, 1 + 0.5f / w, 1 + 0.5f / h},
            {x0, y1, 0.5f, 1, diffuse, 0.5f / w, 1 + 0.5f / h}};
}

// The attribute planes of a textured quad over (x0, y0) - (x1, y1) as the device sets them up.
inline TriangleSetup QuadSetup(float x0, float y0, float x1, float y1) {
    const std::vector<QuadVertex> quad = TexturedQuad(x0, y0, x1, y1, 0xFFFFFFFFu);
    const auto vertex = [&](int i) {
        const QuadVertex& q = quad[static_cast<size_t>(i)];
        return RasterVertex{q.x, q.y, q.z, q.rhw, q.diffuse, q.u, q.v};
    };
    return SetUpTriangle(vertex(0), vertex(1), vertex(2));
}

inline std::shared_ptr<VertexBuffer> MakeBuffer(Device& device, const std::vector<QuadVertex>& vertices) {
    std::shared_ptr<VertexBuffer> vb;
    device.CreateVertexBuffer(vertices.size() * sizeof(QuadVertex), kUsageWriteOnly, kFvfTexturedQuad,
                              Pool::Default, vb);
    vb->Fill(std::as_bytes(std::span(vertices)));
    return vb;
}

inline std::shared_ptr<SoftwareDevice> MakeDevice(int w, int h) {
    PresentParameters p;
    p.backBufferWidth = w;
    p.backBufferHeight = h;
    p.backBufferFormat = Format::A8R8G8B8;
    auto device = SoftwareDevice::Create(p);
    device->SetRenderStates(RenderStates::Player());
    return device;
}

inline std::shared_ptr<Texture> TextureOf(Device& device, const QImage& image) {
    std::shared_ptr<Texture> t;
    CreateTextureFromImage(device, image, Pool::Managed, t);
    return t;
}

// Draws a textured fan quad with the current states; the result of the draw call.
inline HResult DrawQuad(Device& device, const std::shared_ptr<VertexBuffer>& vb,
                        const std::shared_ptr<Texture>& texture) {
    device.SetTexture(texture);
    device.SetStreamSource(vb, 0, sizeof(QuadVertex));
    device.SetFVF(kFvfTexturedQuad);
    const HResult hr = device.DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
    device.SetTexture(nullptr);
    return hr;
}

// Draws a fan quad through the one pass of `effect`; the result of the draw call.
inline HResult DrawEffectQuad(Device& device, Effect& effect, const std::shared_ptr<VertexBuffer>& vb) {
    uint32_t passes = 0;
    effect.Begin(&passes);
    effect.BeginPass(0);
    device.SetStreamSource(vb, 0, sizeof(QuadVertex));
    device.SetFVF(kFvfTexturedQuad);
    const HResult hr = device.DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
    effect.EndPass();
    effect.End();
    return hr;
}

inline uint32_t Pixel(Surface& s, int x, int y) {
    std::lock_guard lock(s.mutex());
    return s.Row(y)[x];
}

// An image whose every pixel tells its own column and row (opaque).
inline QImage CoordinateImage(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgba(x * 8 + seed, y * 8 + seed, seed * 3 % 256, 255));
        }
    }
    return image;
}

// The first w x h pixels of a surface as a picture.
inline QImage SurfaceImage(Surface& s, int w, int h) {
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setPixel(x, y, Pixel(s, x, y));
    return out;
}

// The largest difference of one channel (alpha included) between two pictures of the same size.
inline int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                                     static_cast<int>((q >> shift) & 0xFF)));
        }
    }
    return largest;
}

inline QImage SolidImage(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The back buffer's bytes once `draw` has drawn on a rig (a `device` and its `back` buffer) that
// `makeRig` makes for `threads` drawing threads: inside a scene when `scene` (where the device may hold
// its clears and draws back until the scene ends), else each call drawn at once.
template <class MakeRig, class Draw>
std::vector<uint8_t> BackBufferAfter(const MakeRig& makeRig, const Draw& draw, bool scene, int threads) {
    auto r = makeRig(threads);
    if (scene) {
        EXPECT_EQ(r.device->BeginScene(), kOk);
    }
    draw(r);
    if (scene) {
        EXPECT_EQ(r.device->EndScene(), kOk);
    }
    std::lock_guard lock(r.back->mutex());
    const auto bytes = r.back->bytes();
    return {bytes.begin(), bytes.end()};
}

}  // namespace kav::d3d::testing
