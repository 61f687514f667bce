// The entry of a benchmark whose work needs a Qt GUI application (fonts, images): the offscreen
// platform, then the benchmarks the command line selects.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
