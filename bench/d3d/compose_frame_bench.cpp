// Composes a 1920 x 1080 frame of four full-screen textured quads with alpha on the software device
// and reports the median time per frame on one drawing thread and on four; a second benchmark times the same
// frame against the scalar per-pixel rows the device used before, in the same iteration, and reports the
// ratio. The clear beneath alternates between black and blue, which shows through every layer: a frame
// whose middle pixel is the clear's, or does not change with it, did not draw its layers, and the
// benchmark fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>

#include "bench/full_screen_quad.h"
#include "bench/reference_ratio.h"
#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"

namespace {

using namespace kav::d3d;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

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

// The frame: four full-screen quads with their pictures, laid over a clear.
struct FourQuads {
    explicit FourQuads(int threads)
        : device(SoftwareDevice::Create({kWidth, kHeight, Format::X8R8G8B8, nullptr})) {
        device->SetRenderStates(RenderStates::Player());
        device->SetDrawThreads(threads);
        for (int i = 0; i < 4; ++i) {
            textures.push_back(Picture(*device, i));
            quads.push_back(
                kav::bench::FullScreenQuad(*device, kWidth, kHeight, i == 0 ? 0xFFFFFFFFu : 0xC0FFFFFFu));
        }
    }

    // Draws the frame over a clear of black and of blue by turns, which shows through every layer;
    // false when the layers did not reach the back buffer: its middle pixel is the clear's, or stayed as
    // it was although the clear beneath changed.
    bool Draw() {
        const uint32_t clear = overBlue_ ? 0xFF0000FFu : 0xFF000000u;
        overBlue_ = !overBlue_;
        device->BeginScene();
        device->Clear({}, clear);
        for (int i = 0; i < 4; ++i) {
            device->SetTexture(textures[i]);
            device->SetStreamSource(quads[i], 0, sizeof(kav::bench::QuadVertex));
            device->SetFVF(kFvfTexturedQuad);
            device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
        }
        device->EndScene();
        benchmark::ClobberMemory();
        const uint32_t middle = device->GetBackBuffer()->Row(kHeight / 2)[kWidth / 2] & 0x00FFFFFFu;
        const bool drawn = middle != (clear & 0x00FFFFFFu) && (!drawn_ || middle != middle_);
        drawn_ = true;
        middle_ = middle;
        return drawn;
    }

    std::shared_ptr<SoftwareDevice> device;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<VertexBuffer>> quads;

  private:
    bool overBlue_ = false;
    bool drawn_ = false;
    uint32_t middle_ = 0;
};

// Argument: the drawing threads (1: the calling thread alone). Process CPU time and wall time.
void BM_ComposeFourFullScreenQuads(benchmark::State& state) {
    FourQuads frame(static_cast<int>(state.range(0)));
    bool missed = false;
    for (auto _ : state)
        missed = !frame.Draw() || missed;
    if (missed) {
        state.SkipWithError("a frame did not draw its layers: the measured work did not happen");
        return;
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

// The reference: premultiplied texel times the vertex alpha, then laid over the target, one pixel at a
// time with two channels per multiply.
uint32_t ScalePixel(uint32_t p, uint32_t k) {
    uint32_t rb = (p & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

void ScalarFrame(std::vector<uint32_t>& frame, const std::vector<std::vector<uint32_t>>& pictures) {
    std::fill(frame.begin(), frame.end(), 0xFF000000u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const uint32_t alpha = i == 0 ? 0xFF : 0xC0;
        const std::vector<uint32_t>& texels = pictures[i];
        for (std::size_t p = 0; p < frame.size(); ++p) {
            uint32_t t = texels[p];
            if (alpha != 255) t = ScalePixel(t, alpha);
            const uint32_t sa = t >> 24;
            const uint32_t d = frame[p];
            frame[p] = (sa == 255 ? t : t + ScalePixel(d, 255 - sa)) | 0xFF000000u;
        }
    }
    benchmark::DoNotOptimize(frame.data());
}

void BM_ComposeAgainstScalarRows(benchmark::State& state) {
    FourQuads frame(1);
    std::vector<std::vector<uint32_t>> pictures;
    for (const std::shared_ptr<Texture>& texture : frame.textures) {
        const Surface& surface = texture->surface();
        std::vector<uint32_t> texels;
        for (int y = 0; y < kHeight; ++y)
            texels.insert(texels.end(), surface.Row(y), surface.Row(y) + kWidth);
        pictures.push_back(std::move(texels));
    }
    std::vector<uint32_t> scalar(static_cast<std::size_t>(kWidth) * kHeight);
    bool missed = false;
    kav::bench::MeasureAgainstReference(
        state, kav::bench::BenchClock::kThreadCpu, [&] { ScalarFrame(scalar, pictures); },
        [&] { missed = !frame.Draw() || missed; });
    if (missed) state.SkipWithError("a frame did not draw its layers: the measured work did not happen");
}
BENCHMARK(BM_ComposeAgainstScalarRows)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK(BM_ComposeFourFullScreenQuads)
    ->Arg(1)
    ->Arg(4)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
