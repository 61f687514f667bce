// The page pack of a long text area through the player's own writer: a rich-text side file of N full
// 1920 x 1080 pages (22 lines of 40-pixel text each) laid out, drawn with its mask and encoded by
// RichDocToPagePack, as the player does at play start. The reference, in the same iteration, is a
// plain writer on the calling thread: the same number of pages with 18 lines drawn straight onto
// each (no layout) and encoded by the toolkit's PNG encoder. Wall time (the pack is encoded on
// several threads); the counters give the writer's CPU seconds (all threads, and the calling thread's
// serial part), its pack size and the pages written.
// Fails when the writer did not write the pages the document holds. BM_LongTextFirstPagesAgainstWholePack
// times a play start of the same document through the background writer (see there).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPainter>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/reference_ratio.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/foundation/textpack/masked_pages.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/render/prerender/background_packs.h"

namespace kav::foundation {
namespace {

constexpr QSize kPage(1920, 1080);
constexpr int kLinesPerPage = 22;

// The side file of a text area holding `pages` full pages of yellow 40-pixel lines.
void WriteLongDocument(const std::filesystem::path& path, int32_t pages) {
    std::ofstream out(path);
    const std::string style = "color:#ffdd00;font-size:40px;font-family:DejaVu Sans;margin:0";
    out << "<html><body style=\"background:#000000\">";
    for (int32_t page = 1; page <= pages; ++page)
        for (int line = 1; line <= kLinesPerPage; ++line)
            out << "<p style=\"" << style << "\">Page " << page << ", line " << line
                << ": the quick brown fox jumps over the lazy dog</p>";
    out << "</body></html>";
}

void DrawPlainPage(int32_t page, QImage& colour, QImage& mask) {
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    for (QImage* target : {&colour, &mask}) {
        QPainter painter(target);
        painter.setFont(font);
        painter.setPen(target == &colour ? QColor(255, 220, 40) : QColor(Qt::white));
        for (int line = 0; line < 18; ++line)
            painter.drawText(40, 60 + line * 56,
                             QStringLiteral("Page %1, line %2: the quick brown fox jumps over the lazy dog")
                                 .arg(page)
                                 .arg(line));
    }
}

std::vector<std::byte> ToolkitPng(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    const auto* begin = reinterpret_cast<const std::byte*>(data.constData());
    return {begin, begin + data.size()};
}

// The reference: plain lines drawn, encoded and appended on the calling thread.
void WritePlainSerially(const std::filesystem::path& path, int32_t count) {
    PagePackWriter writer(path);
    for (int32_t page = 1; page <= count; ++page) {
        QImage colour(kPage, QImage::Format_RGB32);
        QImage mask(kPage, QImage::Format_RGB32);
        colour.fill(Qt::black);
        mask.fill(Qt::black);
        DrawPlainPage(page, colour, mask);
        writer.AppendPage(ToolkitPng(BitmapWithMaskToPng(colour, mask)));
    }
    writer.Finish(TinerFile_head{count, kPage.width(), kPage.height(), 0, 0, 0, 0});
}

void BM_RealTextPackAgainstPlainSerialWriter(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / ("kav-textpack-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto document = folder / "long.orvf";
    WriteLongDocument(document, count);
    Out_innertxtfileInfo info;
    info.w = kPage.width();
    info.h = kPage.height();
    info.style = 0;      // multi-line text
    info.runstyle = 11;  // shown page by page
    info.outfile = folder / "long.txfpic";
    double writerCpu = 0;
    double callingThreadCpu = 0;
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kWall, [&] { WritePlainSerially(folder / "plain.wpic", count); },
        [&] {
            const double start = bench::ClockSeconds(bench::BenchClock::kProcessCpu);
            const double threadStart = bench::ClockSeconds(bench::BenchClock::kThreadCpu);
            RichDocToPagePack(document, info);
            writerCpu += bench::ClockSeconds(bench::BenchClock::kProcessCpu) - start;
            callingThreadCpu += bench::ClockSeconds(bench::BenchClock::kThreadCpu) - threadStart;
        });
    TinerFile_head head;
    if (!ReadPagePackInfo(info.outfile, head) || head.Count != count || info.pagecount != count) {
        state.SkipWithError("the writer did not write one page per page of the document");
    } else {
        state.counters["writer_cpu_s"] = writerCpu / static_cast<double>(state.iterations());
        // The serial part (loading, layout, drawing): with enough idle cores the writer's wall time
        // is about the larger of this and writer_cpu_s over the core count.
        state.counters["calling_thread_cpu_s"] = callingThreadCpu / static_cast<double>(state.iterations());
        state.counters["pack_mb"] = static_cast<double>(std::filesystem::file_size(info.outfile)) / 1e6;
        state.counters["plain_mb"] =
            static_cast<double>(std::filesystem::file_size(folder / "plain.wpic")) / 1e6;
        state.counters["pages"] = static_cast<double>(head.Count);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_RealTextPackAgainstPlainSerialWriter)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// A play start of a long text area through the player's own background writer: the time until play
// can start (the first pages in place) against the reference, in the same iteration, of the whole
// pack written before play as the play start did it before (RichDocToPagePack on the calling thread
// with its encoding pool). The counters give the remaining background wall time and the writer's
// CPU seconds. Fails when the first pages were not in place, marked as more to come, when the writer
// returned, or when the finished pack lacks pages.
void BM_LongTextFirstPagesAgainstWholePack(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / ("kav-textpack-first-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto document = folder / "long.orvf";
    WriteLongDocument(document, count);
    Out_innertxtfileInfo info;
    info.w = kPage.width();
    info.h = kPage.height();
    info.style = 0;
    info.runstyle = 11;
    double referenceTotal = 0;
    double firstTotal = 0;
    double restTotal = 0;
    std::string failure;
    for (auto _ : state) {
        info.outfile = folder / "whole.txfpic";
        const double start = bench::ClockSeconds(bench::BenchClock::kWall);
        RichDocToPagePack(document, info);
        const double middle = bench::ClockSeconds(bench::BenchClock::kWall);
        info.outfile = folder / "first.txfpic";
        {
            kav::render::BackgroundPacks background;
            background.WriteRichText(document, info);
            const double first = bench::ClockSeconds(bench::BenchClock::kWall);
            TinerFile_head head;
            if (!ReadPagePackInfo(info.outfile, head) || head.effect != kPackGrowing ||
                head.Count < kav::render::BackgroundPacks::kFirstPages)
                failure = "the first pages were not in place when the writer returned";
            while (background.Writing(info.outfile))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const double rest = bench::ClockSeconds(bench::BenchClock::kWall);
            referenceTotal += middle - start;
            firstTotal += first - middle;
            restTotal += rest - first;
            state.SetIterationTime(first - middle);
        }
        TinerFile_head whole;
        if (!ReadPagePackInfo(info.outfile, whole) || whole.Count != count || whole.effect == kPackGrowing)
            failure = "the background writer did not finish the pack";
    }
    const auto n = static_cast<double>(state.iterations());
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
    } else {
        state.counters["reference_ms"] = referenceTotal * 1e3 / n;
        state.counters["ratio"] = firstTotal / referenceTotal;
        state.counters["background_rest_s"] = restTotal / n;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LongTextFirstPagesAgainstWholePack)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace kav::foundation
