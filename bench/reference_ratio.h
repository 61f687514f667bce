#pragma once
// Times a candidate against its reference in the same benchmark iteration, so that both see the same
// machine state. The candidate's time is the iteration time; the counter "ratio" is the candidate's
// total time over the reference's (below 1: the candidate is faster).
#include <benchmark/benchmark.h>
#include <time.h>

namespace kav::bench {

enum class BenchClock { kThreadCpu, kProcessCpu, kWall };

inline double ClockSeconds(BenchClock clock) {
    timespec ts{};
    const clockid_t id = clock == BenchClock::kThreadCpu    ? CLOCK_THREAD_CPUTIME_ID
                         : clock == BenchClock::kProcessCpu ? CLOCK_PROCESS_CPUTIME_ID
                                                            : CLOCK_MONOTONIC;
    ::clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Register the benchmark with ->UseManualTime(). `prepare` runs before the candidate, untimed: the work
// that leaves the candidate's input as the product leaves it (a frame just drawn).
template <class Reference, class Prepare, class Candidate>
void MeasureAgainstReference(benchmark::State& state, BenchClock clock, Reference&& reference,
                             Prepare&& prepare, Candidate&& candidate) {
    double referenceTotal = 0;
    double candidateTotal = 0;
    for (auto _ : state) {
        const double start = ClockSeconds(clock);
        reference();
        const double middle = ClockSeconds(clock);
        prepare();
        const double prepared = ClockSeconds(clock);
        candidate();
        const double stop = ClockSeconds(clock);
        referenceTotal += middle - start;
        candidateTotal += stop - prepared;
        state.SetIterationTime(stop - prepared);
    }
    state.counters["reference_ms"] =
        benchmark::Counter(referenceTotal * 1e3 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = referenceTotal > 0 ? candidateTotal / referenceTotal : 0.0;
}

template <class Reference, class Candidate>
void MeasureAgainstReference(benchmark::State& state, BenchClock clock, Reference&& reference,
                             Candidate&& candidate) {
    MeasureAgainstReference(
        state, clock, reference, [] {}, candidate);
}

}  // namespace kav::bench
