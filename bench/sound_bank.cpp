// Start-up cost of synthesising every sound effect and the farm music.
#include <benchmark/benchmark.h>

#include "scene/sound_bank.h"

static void BM_BuildSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        auto bank = vt::BuildSoundBank();
        benchmark::DoNotOptimize(bank.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildSoundBank)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
