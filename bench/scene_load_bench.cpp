// Loading the default map: reading content/scene.json (or the file FREIGHT_BENCH_SCENE names) into a
// fresh scene, the step a player waits for before the loading screen shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/SceneLoader.h"

namespace {

std::string ScenePath() {
    if (const char* other = std::getenv("FREIGHT_BENCH_SCENE")) return other;
    return FREIGHT_CONTENT_DIR "/scene.json";
}

// The text is read once: the figure is the parse and the build, not the disk.
void BM_LoadDefaultMap(benchmark::State& state) {
    const std::string path = ScenePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string scene = text.str();
    RegisterGameTypes();
    for (auto _ : state) {
        fi::Scene loaded;
        fi::SceneLoadResult result = fi::LoadSceneFromString(loaded, scene, path);
        if (!result.ok) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.roots().size());
    }
    state.counters["bytes"] = static_cast<double>(scene.size());
}
BENCHMARK(BM_LoadDefaultMap)->Unit(benchmark::kMillisecond);

}  // namespace
