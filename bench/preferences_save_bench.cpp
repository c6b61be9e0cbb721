// One save of a preferences store of 1 000 and 80 000 keys. The cost per key should stay
// the same at both sizes: a save grows with the store, not with its square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/preferences.h"

namespace {

void BM_PreferencesSave(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("orbdance-prefs-bench-" + std::to_string(::getpid()));
    engine::Preferences prefs(dir / "preferences.json");
    const int keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) prefs.SetInt("key" + std::to_string(i), i);
    int round = 0;
    for (auto _ : state) {
        prefs.SetInt("key0", ++round);  // something to save
        prefs.Flush();
    }
    state.counters["seconds_per_key"] =
        benchmark::Counter(static_cast<double>(keys),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_PreferencesSave)->Arg(1000)->Arg(80000)->Unit(benchmark::kMillisecond);
