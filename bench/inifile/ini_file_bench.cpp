// Loading and reading back INI files of many keys: the time should grow with the number of keys, not
// with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win/ini_file.h"

namespace {

// Key i holds the value i: a count of 3 gives Key0=0, Key1=1 and Key2=2 under one section.
std::string ManyKeys(int64_t count) {
    std::string text = "[Settings]\n";
    for (int64_t i = 0; i < count; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    return text;
}

void LoadManyKeys(benchmark::State& state) {
    // Built before the timed loop, so only constructing, loading and one read are measured.
    const std::string text = ManyKeys(state.range(0));
    for (auto _ : state) {
        kav::win::IniFile ini("");
        ini.LoadText(text);
        benchmark::DoNotOptimize(ini.ReadInteger("Settings", "Key0", 0));
    }
    state.SetComplexityN(state.range(0));
}
// The range steps through powers of 4 between its ends: 1000, 1024, 4096, 16384, 64000.
BENCHMARK(LoadManyKeys)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();

void ReadEveryKey(benchmark::State& state) {
    kav::win::IniFile ini("");
    ini.LoadText(ManyKeys(state.range(0)));
    for (auto _ : state) {
        int64_t sum = 0;
        // Names differ in case from the loaded text; one that did not match would add the default
        // 0.
        for (int64_t i = 0; i < state.range(0); ++i)
            sum += ini.ReadInteger("settings", "KEY" + std::to_string(i), 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadEveryKey)->RangeMultiplier(4)->Range(1000, 64000)->Complexity();

}  // namespace
