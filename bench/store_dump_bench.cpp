// The store's part of a state dump (freight-sim --dump), for stores of 1,000 to 100,000 keys. The goal
// is a cost that grows with the number of keys, not with its square: 100,000 keys in well under a second.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/scenefile/SceneDump.h"
#include "platform/store/MemoryPreferencesStore.h"

namespace {

void StoreDump(benchmark::State& state) {
    fi::MemoryPreferencesStore store;
    for (int64_t i = 0; i < state.range(0); ++i) {
        char key[48];  // the name and any 64-bit number
        std::snprintf(key, sizeof key, "ConnectCount_Factory_%06lld", static_cast<long long>(i));
        if (i % 3 == 0) store.SetInt(key, static_cast<int32_t>(i));
        else if (i % 3 == 1) store.SetFloat(key, static_cast<float>(i) * 0.5f);
        else store.SetString(key, "City_Port");
    }
    for (auto _ : state) {
        auto dump = fi::SceneDump::Store(store);
        benchmark::DoNotOptimize(dump);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StoreDump)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
