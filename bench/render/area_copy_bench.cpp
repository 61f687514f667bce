// Lays the four areas' pictures of the tiled four-area program into a 1920 x 1080 opaque frame on the
// software device, one to one, as the renderer does at every tick: the video's 1440 x 810 picture
// (opaque format), the picture area's 480 x 810, the running text's 1440 x 270 and the clock's 480 x 270
// (pictures with alpha whose pixels are all opaque), over the frame's clear, on one thread. Frames go
// round three render targets, as the off-screen frame, the kept frame and the back buffer trade their
// pixels, so that the target is not the one just drawn. The reference, in the same iteration, copies
// the same rectangles with memcpy into a frame of its own; "ratio" is the device's thread CPU time over
// the reference's. Fails when a frame does not show each area's picture: two sets of pictures are laid
// by turns, and a pixel of each area must be that of the set just drawn.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/reference_ratio.h"
#include "platform/d3d/software_device.h"

namespace {

using namespace kav::d3d;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Area {
    int x, y, w, h;
    Format format;
};
constexpr std::array<Area, 4> kAreas = {{
    {0, 0, 1440, 810, Format::X8R8G8B8},      // video
    {1440, 0, 480, 810, Format::A8R8G8B8},    // pictures
    {0, 810, 1440, 270, Format::A8R8G8B8},    // running text
    {1440, 810, 480, 270, Format::A8R8G8B8},  // clock
}};

struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};

// The layers' quad over an area, half a texel in.
std::shared_ptr<VertexBuffer> Quad(Device& device, const Area& a) {
    const float x0 = static_cast<float>(a.x), y0 = static_cast<float>(a.y);
    const float w = static_cast<float>(a.w), h = static_cast<float>(a.h);
    const float du = 0.5f / w, dv = 0.5f / h;
    const std::array<Vertex, 4> corners = {Vertex{x0, y0, 0.5f, 1, 0xFFFFFFFFu, du, dv},
                                           Vertex{x0 + w, y0, 0.5f, 1, 0xFFFFFFFFu, 1 + du, dv},
                                           Vertex{x0 + w, y0 + h, 0.5f, 1, 0xFFFFFFFFu, 1 + du, 1 + dv},
                                           Vertex{x0, y0 + h, 0.5f, 1, 0xFFFFFFFFu, du, 1 + dv}};
    std::shared_ptr<VertexBuffer> quad;
    device.CreateVertexBuffer(sizeof corners, kUsageWriteOnly, kFvfTexturedQuad, Pool::Default, quad);
    quad->Fill(std::as_bytes(std::span(corners)));
    return quad;
}

// An opaque picture of the area; `set` 0 or 1 gives two different ones.
uint32_t Texel(int area, int set, int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>((x * 3 + area * 50 + set * 101) & 0xFF) << 16 |
           static_cast<uint32_t>((y + set * 77) & 0xFF) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF);
}

struct AreaFrame {
    AreaFrame() : device(SoftwareDevice::Create({kWidth, kHeight, Format::X8R8G8B8, nullptr})) {
        device->SetRenderStates(RenderStates::Player());
        device->SetDrawThreads(1);
        for (auto& target : targets) {
            device->CreateTexture(kWidth, kHeight, kUsageRenderTarget, Format::X8R8G8B8, Pool::Default,
                                  target);
        }
        for (int set = 0; set < 2; ++set) {
            for (size_t i = 0; i < kAreas.size(); ++i) {
                const Area& a = kAreas[i];
                std::shared_ptr<Texture> texture;
                device->CreateTexture(a.w, a.h, 0, a.format, Pool::Managed, texture);
                Surface& s = texture->surface();
                std::lock_guard lock(s.mutex());
                for (int y = 0; y < a.h; ++y) {
                    for (int x = 0; x < a.w; ++x)
                        s.Row(y)[x] = Texel(static_cast<int>(i), set, x, y);
                }
                pictures[set].push_back(texture);
            }
        }
        for (const Area& a : kAreas)
            quads.push_back(Quad(*device, a));
    }

    // Draws the next frame into the next target; false when an area does not show its picture.
    bool Draw() {
        const int set = frame_ % 2;
        Surface& target = *targets[static_cast<size_t>(frame_ % 3)]->GetSurfaceLevel();
        ++frame_;
        device->SetRenderTarget(targets[static_cast<size_t>((frame_ - 1) % 3)]->GetSurfaceLevel());
        device->BeginScene();
        device->Clear({}, 0xFF000000u);
        for (size_t i = 0; i < kAreas.size(); ++i) {
            device->SetTexture(pictures[set][i]);
            device->SetStreamSource(quads[i], 0, sizeof(Vertex));
            device->SetFVF(kFvfTexturedQuad);
            device->DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
        }
        device->EndScene();
        std::lock_guard lock(target.mutex());
        target.WriteDeferredFill();
        benchmark::ClobberMemory();
        bool shown = true;
        for (size_t i = 0; i < kAreas.size(); ++i) {
            const Area& a = kAreas[i];
            const int x = a.w / 2 + 1, y = a.h / 2 + 1;
            shown = shown && target.Row(a.y + y)[a.x + x] == Texel(static_cast<int>(i), set, x, y);
        }
        return shown;
    }

    std::shared_ptr<SoftwareDevice> device;
    std::array<std::shared_ptr<Texture>, 3> targets;
    std::array<std::vector<std::shared_ptr<Texture>>, 2> pictures;
    std::vector<std::shared_ptr<VertexBuffer>> quads;

  private:
    int frame_ = 0;
};

// The same rectangles copied row by row with memcpy, into frames going round as the device's do.
struct ReferenceFrame {
    explicit ReferenceFrame(const AreaFrame& device) {
        for (auto& f : frames)
            f.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        for (int set = 0; set < 2; ++set) {
            for (size_t i = 0; i < kAreas.size(); ++i) {
                const Surface& s = device.pictures[set][i]->surface();
                std::vector<uint32_t> texels;
                for (int y = 0; y < s.height(); ++y)
                    texels.insert(texels.end(), s.Row(y), s.Row(y) + s.width());
                pictures[set].push_back(std::move(texels));
            }
        }
    }
    void Draw() {
        const int set = frame_ % 2;
        std::vector<uint32_t>& out = frames[static_cast<size_t>(frame_ % 3)];
        ++frame_;
        for (size_t i = 0; i < kAreas.size(); ++i) {
            const Area& a = kAreas[i];
            const std::vector<uint32_t>& in = pictures[set][i];
            for (int y = 0; y < a.h; ++y) {
                std::memcpy(&out[static_cast<size_t>(a.y + y) * kWidth + static_cast<size_t>(a.x)],
                            &in[static_cast<size_t>(y) * static_cast<size_t>(a.w)],
                            static_cast<size_t>(a.w) * 4);
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    std::array<std::vector<uint32_t>, 3> frames;
    std::array<std::vector<std::vector<uint32_t>>, 2> pictures;
    int frame_ = 0;
};

void BM_FourAreaPicturesIntoFrame(benchmark::State& state) {
    AreaFrame frame;
    ReferenceFrame reference(frame);
    bool missed = false;
    kav::bench::MeasureAgainstReference(
        state, kav::bench::BenchClock::kThreadCpu, [&] { reference.Draw(); },
        [&] { missed = !frame.Draw() || missed; });
    if (missed) state.SkipWithError("an area did not show its picture: the measured work did not happen");
}
BENCHMARK(BM_FourAreaPicturesIntoFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
