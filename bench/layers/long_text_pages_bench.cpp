// Plays a long text area, as the picture-and-text controller plays a text document: a page pack of
// 100 full-HD pages loaded and shown page after page through the real page-sequence layer, with the
// page thread's decode of the next page between frames.
//
// BM_LongTextArea: the frame's CPU time as the benchmark time; counters: the load's wall time, the
// resident memory the layer added at its peak ("peak_mb"), the same for all pages held decoded (the
// reference, "all_decoded_mb") and "ratio", peak over the reference. Fails when a page did not show.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d/software_device.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/sequence/page_sequence_layer.h"
#include "testing/temp_program_folder.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPages = 100;
constexpr int kMarker = 16;  // the page's number, as a colour in its top left corner

uint32_t MarkerColour(int page) {
    return 0xFF000000u | static_cast<uint32_t>((page + 1) * 2477);
}

// A page of coloured text-like lines over black, PNG-encoded.
std::vector<std::byte> TextPage(int page) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    {
        QPainter p(&image);
        uint32_t seed = static_cast<uint32_t>(page) * 2654435761u + 1;
        for (int y = 40; y + 28 < kHeight; y += 44) {
            for (int x = 40; x < kWidth - 80;) {
                seed = seed * 1664525u + 1013904223u;
                const int word = 20 + static_cast<int>(seed >> 27) * 6;
                for (int c = 0; c < word; c += 12)
                    p.fillRect(x + c, y + static_cast<int>((seed >> (c % 16)) & 7), 9, 24 - ((seed >> c) & 7),
                               QColor(255, 220 - page, 80 + page));
                x += word + 14;
            }
        }
        p.fillRect(0, 0, kMarker, kMarker, QColor::fromRgb(MarkerColour(page)));
    }
    const QByteArray bytes = kav::layers::EncodePng(image);
    const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
    return {data, data + bytes.size()};
}

// Resident bytes of this process.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

double CpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

const std::filesystem::path& PackFile() {
    static kav::testing::TempDir dir;
    static const std::filesystem::path file = [] {
        std::vector<std::vector<std::byte>> pages;
        for (int i = 0; i < kPages; ++i)
            pages.push_back(TextPage(i));
        kav::foundation::TinerFile_head head;
        head.Count = kPages;
        head.Width = kWidth;
        head.Height = kHeight;
        const auto path = dir.path() / "long.txfpic";
        kav::foundation::WritePagePackFile(path, head, pages);
        return path;
    }();
    return file;
}

void BM_LongTextArea(benchmark::State& state) {
    const std::filesystem::path& file = PackFile();
    auto device = kav::d3d::SoftwareDevice::Create({kWidth, kHeight, kav::d3d::Format::A8R8G8B8, nullptr});
    device->SetRenderStates(kav::d3d::RenderStates::Player());
    device->SetDrawThreads(1);
    double frameCpu = 0, load = 0, peak = 0;
    int64_t frames = 0;
    std::vector<bool> shown(kPages, false);
    for (auto _ : state) {
        const double before = ResidentBytes();
        {
            kav::layers::TVD3D_FrameBmpMutil layer;
            layer.Create({device, 0, 0, kWidth, kHeight, kav::layers::kNoColorKey, 0, 1.0f});
            layer.Initialize();
            layer.set_FramePeriod(16);
            layer.set_runstunt(11);
            layer.set_runspeed(100);   // a page comes in over five frames
            layer.set_runinterval(0);  // and goes at once
            layer.set_showfilestyle(3);
            layer.set_loop(false);
            layer.set_FileName(file);
            layer.set_fxname("wipe_left");
            layer.set_ResMaskfile("");
            const double loadStart = WallSeconds();
            layer.startaddbmpstream();
            layer.Convertpnglistfile();
            layer.finishaddbmpstream();
            layer.GetCurtexture();
            load += WallSeconds() - loadStart;
            peak = std::max(peak, ResidentBytes() - before);
            // Bounded, in case the sequence never ends: each page needs six frames.
            for (int frame = 0; frame < 20 * kPages && !layer.TranstionsComplete(); ++frame) {
                const double cpu = CpuSeconds();
                layer.shazzam_effect_all();
                frameCpu += CpuSeconds() - cpu;
                ++frames;
                // The page thread between frames.
                layer.PrepareNextPage();
                const kav::d3d::LockedRect bits = device->GetRenderTarget()->Lock();
                const uint32_t marker = bits.Row(kMarker / 2)[kMarker / 2];
                const int page = layer.curindex();
                if (page >= 0 && page < kPages && marker == MarkerColour(page)) shown[page] = true;
                peak = std::max(peak, ResidentBytes() - before);
            }
            if (!layer.TranstionsComplete()) state.SkipWithError("the pages did not play to their end");
            layer.Destory();
        }
        state.SetIterationTime(frames > 0 ? frameCpu / static_cast<double>(frames) : 0.0);
    }
    if (std::count(shown.begin(), shown.end(), true) != kPages) {
        state.SkipWithError("a page never showed");
        return;
    }
    const double allDecoded = static_cast<double>(kPages) * kWidth * kHeight * 4;
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_cpu_ms"] = frameCpu * 1e3 / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["load_s"] = load / n;
    state.counters["peak_mb"] = peak / 1e6;
    state.counters["all_decoded_mb"] = allDecoded / 1e6;
    state.counters["ratio"] = peak / allDecoded;
}

BENCHMARK(BM_LongTextArea)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
