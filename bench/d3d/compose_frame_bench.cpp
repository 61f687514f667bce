// Composes a 1920 x 1080 frame of four full-screen textured quads with alpha on the software device
// and reports the median time per frame.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"

namespace {

using namespace kav::d3d;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};

std::shared_ptr<VertexBuffer> FullScreenQuad(Device& device, uint32_t diffuse) {
    const float du = 0.5f / kWidth, dv = 0.5f / kHeight;
    const std::array<Vertex, 4> quad = {Vertex{0, 0, 0.5f, 1, diffuse, du, dv},
                                        Vertex{kWidth, 0, 0.5f, 1, diffuse, 1 + du, dv},
                                        Vertex{kWidth, kHeight, 0.5f, 1, diffuse, 1 + du, 1 + dv},
                                        Vertex{0, kHeight, 0.5f, 1, diffuse, du, 1 + dv}};
    std::shared_ptr<VertexBuffer> vb;
    device.CreateVertexBuffer(sizeof quad, kUsageWriteOnly, kFvfTexturedQuad, Pool::Default, vb);
    vb->Fill(std::as_bytes(std::span(quad)));
    return vb;
}

std::shared_ptr<Texture> Picture(Device& device, int seed) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgba((x + seed) & 0xFF, (y + seed) & 0xFF, seed * 40, 160 + seed * 20);
    }
    std::shared_ptr<Texture> texture;
    CreateTextureFromImage(device, image, Pool::Managed, texture);
    return texture;
}

void BM_ComposeFourFullScreenQuads(benchmark::State& state) {
    auto device = SoftwareDevice::Create({kWidth, kHeight, Format::X8R8G8B8, nullptr});
    device->SetRenderStates(RenderStates::Player());
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<VertexBuffer>> quads;
    for (int i = 0; i < 4; ++i) {
        textures.push_back(Picture(*device, i));
        quads.push_back(FullScreenQuad(*device, i == 0 ? 0xFFFFFFFFu : 0xC0FFFFFFu));
    }
    for (auto _ : state) {
        device->BeginScene();
        device->Clear({}, 0xFF000000u);
        for (int i = 0; i < 4; ++i) {
            device->SetTexture(textures[i]);
            device->SetStreamSource(quads[i], 0, sizeof(Vertex));
            device->SetFVF(kFvfTexturedQuad);
            device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
        }
        device->EndScene();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

BENCHMARK(BM_ComposeFourFullScreenQuads)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
