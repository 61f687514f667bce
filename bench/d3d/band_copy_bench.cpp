// What four band threads give on this machine for a pass that only moves memory, for the frame
// benchmark's band figures to be read against: a full-screen opaque 1920 x 1080 picture (the video
// area's kind of texture) drawn texel for texel onto the back buffer through the device, the heaviest
// pass of a frame over video. The same frame on a device drawing alone (the reference) and on one with
// four drawing threads, alternately in the same run.
//
// BM_BandedCopyAgainstOneThread/<threads>/<scale>: scale 1 is a 1920 x 1080 frame, whose picture and back
// buffer (16 MB together) may stay in a large shared cache between frames; scale 2 a 3840 x 2160 one
// (66 MB), which no cache holds, so that its figures are those of the memory itself.
// "ratio" is the four threads' CPU time over one thread's (the whole process: the band threads
// included), "wall_ratio" the same for wall time; "gb_per_s" and "reference_gb_per_s" are the bytes read
// and written a second of wall time on `threads` and on one thread. Where the processors share a
// memory bus that one of them nearly fills, four threads copying cost more CPU time than one and take
// more than a quarter of its time; the more of a frame such passes make, the closer its band figures
// come to these.
//
// Fails when a frame did not draw: a texel changed before each frame must be in both back buffers after
// it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/full_screen_quad.h"
#include "bench/reference_ratio.h"
#include "platform/d3d/software_device.h"

namespace {

using namespace kav::d3d;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A device of a frame `scale` times full HD each way with its picture and the quad that covers the
// screen with it.
struct CopyRig {
    CopyRig(int threads, int scale)
        : width(kWidth * scale),
          height(kHeight * scale),
          device(SoftwareDevice::Create({width, height, Format::X8R8G8B8, nullptr})) {
        device->SetRenderStates(RenderStates::Player());
        device->SetDrawThreads(threads);
        device->CreateTexture(width, height, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default, picture);
        for (int y = 0; y < height; ++y) {
            uint32_t* row = picture->surface().Row(y);
            for (int x = 0; x < width; ++x)
                row[x] = 0xFF000000u | static_cast<uint32_t>((x * 7) ^ (y * 13)) * 0x010203u;
        }
        quad = kav::bench::FullScreenQuad(*device, width, height);
    }

    // The bytes a frame reads and writes: the picture once and the back buffer once.
    double FrameBytes() const { return 2.0 * 4.0 * width * height; }

    void Frame() {
        device->BeginScene();
        device->SetTexture(picture);
        device->SetStreamSource(quad, 0, sizeof(kav::bench::QuadVertex));
        device->SetFVF(kFvfTexturedQuad);
        device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
        device->EndScene();
    }

    // The marked texel as the back buffer holds it.
    uint32_t Shown(int x, int y) { return device->GetBackBuffer()->Row(y)[x] | 0xFF000000u; }

    const int width;
    const int height;
    std::shared_ptr<SoftwareDevice> device;
    std::shared_ptr<Texture> picture;
    std::shared_ptr<VertexBuffer> quad;
};

void BM_BandedCopyAgainstOneThread(benchmark::State& state) {
    const int scale = state.range(1) == 2 ? 2 : 1;
    CopyRig alone(1, scale);
    CopyRig banded(static_cast<int>(state.range(0)), scale);
    int frame = 0;
    int x = 0, y = 0;
    uint32_t mark = 0;
    bool missed = false;
    double aloneWall = 0, bandedWall = 0;
    // Each frame changes one texel of both pictures first, untimed.
    const auto markBoth = [&] {
        ++frame;
        x = (frame * 193) % alone.width;
        y = (frame * 37) % alone.height;
        mark = 0xFF000000u | static_cast<uint32_t>(frame) * 0x9E3779u;
        alone.picture->surface().Row(y)[x] = mark;
        banded.picture->surface().Row(y)[x] = mark;
    };
    markBoth();
    kav::bench::MeasureAgainstReference(
        state, kav::bench::BenchClock::kProcessCpu,
        [&] {
            const double start = kav::bench::ClockSeconds(kav::bench::BenchClock::kWall);
            alone.Frame();
            aloneWall += kav::bench::ClockSeconds(kav::bench::BenchClock::kWall) - start;
            missed = missed || alone.Shown(x, y) != mark;
        },
        [&] {},
        [&] {
            const double start = kav::bench::ClockSeconds(kav::bench::BenchClock::kWall);
            banded.Frame();
            bandedWall += kav::bench::ClockSeconds(kav::bench::BenchClock::kWall) - start;
            missed = missed || banded.Shown(x, y) != mark;
            markBoth();
        });
    if (missed) {
        state.SkipWithError("a frame did not draw its picture: the measured work did not happen");
        return;
    }
    state.counters["wall_ratio"] = aloneWall > 0 ? bandedWall / aloneWall : 0.0;
    const double bytes = alone.FrameBytes() * static_cast<double>(state.iterations());
    state.counters["reference_gb_per_s"] = aloneWall > 0 ? bytes / aloneWall * 1e-9 : 0.0;
    state.counters["gb_per_s"] = bandedWall > 0 ? bytes / bandedWall * 1e-9 : 0.0;
    state.counters["runs_per_frame"] =
        static_cast<double>(banded.device->BandsDrawn().runs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BandedCopyAgainstOneThread)
    ->ArgNames({"threads", "scale"})
    ->Args({4, 1})
    ->Args({4, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
