// The software device's StretchRect on the video path: a full-HD YV12 picture converted to RGB at the
// same size and scaled down to 1280 x 720, and a full-HD RGB picture scaled with the linear filter
// down to 1280 x 720 and up to 2048 x 2048.
// Reports the median time per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "platform/d3d/software_device.h"

namespace {

using namespace kav::d3d;

constexpr int kSourceWidth = 1920;
constexpr int kSourceHeight = 1080;

std::shared_ptr<SoftwareDevice> MakeDevice() {
    return SoftwareDevice::Create({kSourceWidth, kSourceHeight, Format::X8R8G8B8, nullptr});
}

// A YV12 surface with gradients in every plane, so that no two neighbouring pixels are alike.
std::shared_ptr<Surface> Yv12Picture(Device& device) {
    std::shared_ptr<Surface> surface;
    device.CreateOffscreenPlainSurface(kSourceWidth, kSourceHeight, Format::YV12, Pool::Default, surface);
    LockedRect locked = surface->Lock();
    const int pitch = locked.pitch();
    uint8_t* luma = locked.bits();
    for (int y = 0; y < kSourceHeight; ++y) {
        for (int x = 0; x < kSourceWidth; ++x)
            luma[y * pitch + x] = static_cast<uint8_t>(x + 3 * y);
    }
    uint8_t* chroma = luma + kSourceHeight * pitch;
    const int chromaBytes = 2 * (kSourceHeight / 2) * (pitch / 2);
    for (int i = 0; i < chromaBytes; ++i)
        chroma[i] = static_cast<uint8_t>(i * 7);
    return surface;
}

std::shared_ptr<Texture> Target(Device& device, int width, int height) {
    std::shared_ptr<Texture> texture;
    device.CreateTexture(width, height, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, texture);
    return texture;
}

void Stretch(benchmark::State& state, Device& device, Surface& source, Surface& dest) {
    for (auto _ : state) {
        if (Failed(device.StretchRect(source, nullptr, dest, nullptr, TextureFilter::Linear))) {
            state.SkipWithError("StretchRect failed");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * dest.width() * dest.height());
}

void BM_Yv12SameSize(benchmark::State& state) {
    auto device = MakeDevice();
    auto source = Yv12Picture(*device);
    auto dest = Target(*device, kSourceWidth, kSourceHeight);
    Stretch(state, *device, *source, dest->surface());
}

void BM_Yv12To1280x720(benchmark::State& state) {
    auto device = MakeDevice();
    auto source = Yv12Picture(*device);
    auto dest = Target(*device, 1280, 720);
    Stretch(state, *device, *source, dest->surface());
}

// The video texture's RGB picture scaled to `width` x `height` with the linear filter.
void RgbLinear(benchmark::State& state, int width, int height) {
    auto device = MakeDevice();
    auto yuv = Yv12Picture(*device);
    auto source = Target(*device, kSourceWidth, kSourceHeight);
    device->StretchRect(*yuv, nullptr, source->surface(), nullptr, TextureFilter::Point);
    auto dest = Target(*device, width, height);
    Stretch(state, *device, source->surface(), dest->surface());
}

void BM_RgbLinearTo1280x720(benchmark::State& state) {
    RgbLinear(state, 1280, 720);
}

// The video texture's work texture: the next powers of two.
void BM_RgbLinearTo2048x2048(benchmark::State& state) {
    RgbLinear(state, 2048, 2048);
}

#define KAV_STRETCH_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)

KAV_STRETCH_BENCHMARK(BM_Yv12SameSize);
KAV_STRETCH_BENCHMARK(BM_Yv12To1280x720);
KAV_STRETCH_BENCHMARK(BM_RgbLinearTo1280x720);
KAV_STRETCH_BENCHMARK(BM_RgbLinearTo2048x2048);

}  // namespace
