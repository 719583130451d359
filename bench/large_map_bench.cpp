// The generated large map (content/tools/make_large_map.py) at 1,000, 4,000, 10,000 and 40,000
// carriers, loaded the way a player's game starts it: the scene file, then the saved game whose routes
// the first frame lays again through the ordinary route rules. The maps are written into build/large-map
// on demand, before the first run:
//   cmake --build --preset default --target large_maps_bench
//
//   BM_LargeMapBuild      reading the scene and the saved game, and the first frame that lays every
//                         route and puts its carriers on it (the goal at 40,000 carriers: under 2 s);
//                         also the longest of the next two seconds' frames (slowest_next_frame_ms)
//   BM_LargeMapFixedStep  the carriers' fixed step alone, once the game runs
//   BM_LargeMapFrame      one whole frame at 60 frames a second (a fixed step in most of them), and
//                         the game seconds it plays per second of the process's CPU time
//
// The maps stay loaded between benchmarks of one size, so a run of one size loads it once:
//   freight_bench --benchmark_filter='LargeMap.*/40000'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/flow/GameController.h"
#include "game/production/FactorySC.h"
#include "game/routes/CarrierSystem.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"
#include "platform/scenefile/ScenePath.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string MapPath(int carriers) {
    return FREIGHT_LARGE_MAP_DIR "/large_map_" + std::to_string(carriers);
}

struct LargeMap {
    std::filesystem::path folder;
    fi::GameHost host;
    double buildSeconds = 0;
    double slowestFrameSeconds = 0;  // of the frames past the loading screen
    int routes = 0;
    size_t objects = 0;
    std::string error;

    explicit LargeMap(int carriers) {
        RegisterGameTypes();
        // The game saves into its store file while it plays: it plays a copy of the generated one.
        folder = std::filesystem::temp_directory_path() / ("freight-large-map-bench-" + std::to_string(carriers));
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(MapPath(carriers) + ".store", folder / "store",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(folder / "store.lock");
        fi::GameHostConfig config;
        config.scenePath = MapPath(carriers) + ".json";
        config.storePath = (folder / "store").string();
        const auto t0 = Clock::now();
        if (!host.Load(config, error)) return;
        host.RunFrame();  // the start-up: every saved route laid again, its carriers put on it
        buildSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        fi::GameObject* controller = fi::ScenePath::Find(host.scene(), "GameController").object;
        if (auto* gc = controller ? controller->GetComponent<GameController>() : nullptr)
            for (FactorySC* factory : gc->Fabric_Box) routes += factory->LinesCount;
        host.scene().ForEachObject([this](fi::GameObject*) { ++objects; });
        for (int i = 0; i < 2 * host.fps(); ++i) {  // past the loading screen
            const auto f0 = Clock::now();
            host.RunFrame();
            slowestFrameSeconds = std::max(slowestFrameSeconds, std::chrono::duration<double>(Clock::now() - f0).count());
        }
    }
    ~LargeMap() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// One map per size, loaded on first use and kept for the other benchmarks of that size.
LargeMap* MapOf(benchmark::State& state) {
    static std::map<int, std::unique_ptr<LargeMap>> maps;
    const int carriers = static_cast<int>(state.range(0));
    auto& map = maps[carriers];
    if (!map) {
        if (!std::filesystem::exists(MapPath(carriers) + ".json")) {
            state.SkipWithError(("no map at " + MapPath(carriers) +
                                 ".json (write it: cmake --build --preset default --target large_maps_bench)")
                                    .c_str());
            return nullptr;
        }
        map = std::make_unique<LargeMap>(carriers);
    }
    if (!map->error.empty()) {
        state.SkipWithError(map->error.c_str());
        return nullptr;
    }
    if (map->routes * 4 != carriers) {
        state.SkipWithError(("the map laid " + std::to_string(map->routes) + " routes").c_str());
        return nullptr;
    }
    return map.get();
}

void PerCarrier(benchmark::State& state) {
    state.counters["carriers"] = static_cast<double>(state.range(0));
    state.counters["per_carrier"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LargeMapBuild(benchmark::State& state) {
    for (auto _ : state) {
        LargeMap* map = MapOf(state);
        if (!map) return;
        state.SetIterationTime(map->buildSeconds);
        state.counters["objects"] = static_cast<double>(map->objects);
        state.counters["routes"] = map->routes;
        // The longest of the first two seconds' frames: the one in which the effects of laying every route end.
        state.counters["slowest_next_frame_ms"] = map->slowestFrameSeconds * 1e3;
    }
}
BENCHMARK(BM_LargeMapBuild)->Arg(1000)->Arg(4000)->Arg(10000)->Arg(40000)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void BM_LargeMapFixedStep(benchmark::State& state) {
    LargeMap* map = MapOf(state);
    if (!map) return;
    CarrierSystem& carriers = map->host.scene().System<CarrierSystem>();
    for (auto _ : state) carriers.FixedStep();
    PerCarrier(state);
}
BENCHMARK(BM_LargeMapFixedStep)->Arg(1000)->Arg(4000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

void BM_LargeMapFrame(benchmark::State& state) {
    LargeMap* map = MapOf(state);
    if (!map) return;
    for (auto _ : state) map->host.RunFrame();
    state.counters["carriers"] = static_cast<double>(state.range(0));
    state.counters["game_s_per_cpu_s"] = benchmark::Counter(1.0 / map->host.fps() * static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LargeMapFrame)->Arg(1000)->Arg(4000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace
