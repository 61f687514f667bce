// RTF read and saved as the text side file, as importing a document into a text element does
// (ReadRtf, then RichDocument::ToHtml).
// - Nested: N groups nested one in the other (up to the depth the reader takes), each making its
//   text bold, against the reference of the same N bold runs side by side in the same iteration.
// - Runs: N bold runs side by side in one paragraph, against the reference of one run of N letters;
//   MixedRuns the same with runs of three formats in turn (each a piece of its own when saved).
// Both readers are linear when the ratio stays flat from one N to the next (a quadratic one doubles
// it with each doubling of N); read_ms and save_ms split the candidate's time. Fails when the
// document does not hold the N letters.
#include <benchmark/benchmark.h>

#include <QTextDocument>

#include <string>

#include "bench/reference_ratio.h"
#include "player/foundation/import/rtf_reader.h"
#include "player/foundation/richtext/rich_document.h"

namespace kav::foundation {
namespace {

QByteArray Nested(int depth) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < depth; ++i)
        rtf += "{\\b x";
    rtf.append(static_cast<size_t>(depth), '}');
    rtf += "}";
    return QByteArray::fromStdString(rtf);
}

QByteArray SideBySide(int count) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < count; ++i)
        rtf += "{\\b x}";
    rtf += "}";
    return QByteArray::fromStdString(rtf);
}

// Runs that alternate bold, italic and underlined letters, none joined with the next.
QByteArray MixedRuns(int count) {
    static const char* const kWords[] = {"{\\b x}", "{\\i x}", "{\\ul x}"};
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < count; ++i)
        rtf += kWords[i % 3];
    rtf += "}";
    return QByteArray::fromStdString(rtf);
}

QByteArray OneRun(int count) {
    return QByteArray::fromStdString("{\\rtf1 \\b " + std::string(static_cast<size_t>(count), 'x') + "}");
}

// Reads and saves the document; the seconds of each half are added to `read` and `save`.
qsizetype ReadAndSave(const QByteArray& rtf, double& read, double& save) {
    RichDocument document;
    const double start = bench::ClockSeconds(bench::BenchClock::kThreadCpu);
    ReadRtf(rtf, document);
    const double middle = bench::ClockSeconds(bench::BenchClock::kThreadCpu);
    const QString html = document.ToHtml();
    save += bench::ClockSeconds(bench::BenchClock::kThreadCpu) - middle;
    read += middle - start;
    return document.document().characterCount() + (html.isEmpty() ? 0 : 1);
}

void Measure(benchmark::State& state, const QByteArray& candidate, const QByteArray& reference) {
    const int depth = static_cast<int>(state.range(0));
    const QByteArray& nested = candidate;
    const QByteArray& flat = reference;
    qsizetype nestedCount = 0;
    qsizetype flatCount = 0;
    double flatRead = 0, flatSave = 0, read = 0, save = 0;
    bench::MeasureAgainstReference(
        state, bench::BenchClock::kThreadCpu, [&] { flatCount = ReadAndSave(flat, flatRead, flatSave); },
        [] {}, [&] { nestedCount = ReadAndSave(nested, read, save); });
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["read_ms"] = 1000 * read / iterations;
    state.counters["save_ms"] = 1000 * save / iterations;
    // The letters, the closing paragraph mark, and the saved text: within the depth limit every
    // group's letter is kept.
    if (nestedCount != flatCount || flatCount < depth)
        state.SkipWithError("the nested document does not hold one letter per group");
}

void BM_NestedGroupsAgainstSideBySide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Measure(state, Nested(n), SideBySide(n));
}
BENCHMARK(BM_NestedGroupsAgainstSideBySide)
    ->Arg(kMaxRtfGroupDepth / 8)
    ->Arg(kMaxRtfGroupDepth / 4)
    ->Arg(kMaxRtfGroupDepth / 2)
    ->Arg(kMaxRtfGroupDepth - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_RunsAgainstOneRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Measure(state, SideBySide(n), OneRun(n));
}
void BM_MixedRunsAgainstOneRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Measure(state, MixedRuns(n), OneRun(n));
}
BENCHMARK(BM_MixedRunsAgainstOneRun)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

BENCHMARK(BM_RunsAgainstOneRun)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
}  // namespace kav::foundation
