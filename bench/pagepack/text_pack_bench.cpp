// Writing the pack of a text element (pages of white text with their mask) against the serial writer
// with the toolkit's default PNG encoder, both in the same iteration. Wall time, since the pack is
// encoded on several threads; the argument is the page count at 1920 x 1080.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/reference_ratio.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/foundation/textpack/masked_pages.h"

namespace kav::foundation {
namespace {

constexpr QSize kPage(1920, 1080);

void DrawTextPage(int32_t page, QImage& colour, QImage& mask) {
    QFont font("DejaVu Sans");
    font.setPixelSize(48);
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

// The reference: every page drawn, encoded and appended on the calling thread.
void WriteSerially(const std::filesystem::path& path, int32_t count) {
    PagePackWriter writer(path);
    for (int32_t page = 1; page <= count; ++page) {
        QImage colour(kPage, QImage::Format_RGB32);
        QImage mask(kPage, QImage::Format_RGB32);
        colour.fill(Qt::black);
        mask.fill(Qt::black);
        DrawTextPage(page, colour, mask);
        writer.AppendPage(ToolkitPng(BitmapWithMaskToPng(colour, mask)));
    }
    writer.Finish(TinerFile_head{count, kPage.width(), kPage.height(), 0, 0, 0, 0});
}

void BM_TextPackAgainstSerialWriter(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / ("kav-textpack-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kWall, [&] { WriteSerially(folder / "serial.wpic", count); },
        [&] {
            WriteMaskedPagePack(folder / "pool.wpic",
                                TinerFile_head{count, kPage.width(), kPage.height(), 0, 0, 0, 0}, kPage,
                                count, DrawTextPage);
        });
    state.counters["serial_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "serial.wpic"));
    state.counters["pack_bytes"] = static_cast<double>(std::filesystem::file_size(folder / "pool.wpic"));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_TextPackAgainstSerialWriter)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace kav::foundation

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
