// Writing and reading a pack of 100 full-HD PNG pages; throughput is reported in bytes per second.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/pagepack/page_pack_writer.h"

namespace kav::foundation {
namespace {

constexpr int kPages = 100;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A page with gradients and blocks, so that its PNG is of a realistic size.
std::vector<std::byte> SamplePage(int seed) {
    QImage page(kWidth, kHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        // The masks keep each channel within 0 to 255, so the gradients repeat; the seed shifts
        // only the red one.
        for (int x = 0; x < kWidth; ++x)
            row[x] = qRgba((x + seed) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF, 255);
    }
    QPainter painter(&page);
    // Both positions wrap at the page size. With seed 17, block 20 starts at x = (1940 + 17) %
    // 1920 = 37 and y = 1060, and its lower 20 rows are clipped at the page's edge.
    for (int i = 0; i < 40; ++i)
        painter.fillRect((i * 97 + seed) % kWidth, (i * 53) % kHeight, 120, 40, Qt::white);
    // Painting must be over before the image is read for encoding.
    painter.end();
    return EncodePngRgba(page);
}

// Holds the encoded sample pages and a folder named by process id, so that concurrent runs do not
// share files.
struct Fixture {
    Fixture()
        : folder(std::filesystem::temp_directory_path() /
                 ("kav-pagepack-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 4; ++i)
            pages.push_back(SamplePage(i * 17));
        // The four samples take turns, so each is counted 25 times over 100 pages, just as Write
        // appends them.
        for (int i = 0; i < kPages; ++i)
            packBytes += pages[i % pages.size()].size();
        packBytes += kPages * kPagePackEntrySize + kPagePackTailSize;
    }
    ~Fixture() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path Write(const std::string& name) const {
        const auto path = folder / name;
        PagePackWriter writer(path);
        for (int i = 0; i < kPages; ++i)
            writer.AppendPage(pages[i % pages.size()]);
        writer.Finish(TinerFile_head{0, kWidth, kHeight, 0, 0, 0, 0});
        return path;
    }
    std::filesystem::path folder;
    std::vector<std::vector<std::byte>> pages;
    size_t packBytes = 0;
};

// Built on the first call, which each benchmark makes before its timed loop, so encoding the
// samples is never measured. The folder goes at program exit.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_WritePack(benchmark::State& state) {
    Fixture& fixture = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.Write("write.wpic"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.packBytes));
}
// Wall time also counts waiting for the file system, which CPU time would leave out.
BENCHMARK(BM_WritePack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPack(benchmark::State& state) {
    Fixture& fixture = Shared();
    const auto path = fixture.Write("read.wpic");
    std::vector<std::byte> page;
    for (auto _ : state) {
        auto reader = PagePackReader::Open(path);
        // Page numbers start at 1, so the last one equals the page count.
        for (int i = 1; i <= reader->pageCount(); ++i) {
            reader->ReadPage(i, page);
            benchmark::DoNotOptimize(page.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.packBytes));
}
BENCHMARK(BM_ReadPack)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page as the layers load it: opened, found and decoded.
void BM_LoadPagePng(benchmark::State& state) {
    Fixture& fixture = Shared();
    const auto path = fixture.Write("load.wpic");
    QImage image;
    for (auto _ : state) {
        LoadPackPagePng(path, kPages / 2, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Counts decoded pixels, 1920 * 1080 * 4 = 8294400 bytes an iteration, not PNG bytes as the
    // pack benchmarks do.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_LoadPagePng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kav::foundation
