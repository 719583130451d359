// Per-frame CPU time on the default map: the game's own frame, gathering what to draw, and the whole
// frame drawn offscreen (with Mesa's software renderer the drawing itself is CPU time too).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/flow/GameController.h"
#include "game/routes/ConnectionController.h"
#include "platform/host/GameHost.h"
#include "platform/host/SimTouchPoints.h"
#include "render/Gl.h"
#include "render/OffscreenGlContext.h"
#include "render/RenderTarget.h"
#include "render/SceneRenderer.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

// The default map, or the scene FREIGHT_BENCH_SCENE names.
std::string DefaultMap() {
    if (const char* other = std::getenv("FREIGHT_BENCH_SCENE")) return other;
    return FREIGHT_CONTENT_DIR "/scene.json";
}

void RunUntil(fi::GameHost& host, double seconds) {
    while (host.scene().time() < seconds) host.RunFrame();
}

bool PlayIntoTheGame(fi::GameHost& host, std::string& why) {
    fi::Scene& scene = host.scene();
    fi::Input& input = scene.input();
    RunUntil(host, 1.0);
    fi::Vector2 accept, from, to;
    fi::GameObject* button = fi::SimTouchPoints::Resolve(scene, "Canvas/LoadingMenu/ConsentDialog/Accept", why);
    if (!button || !fi::SimTouchPoints::UICentre(scene, button, accept, why)) return RunUntil(host, 15), false;
    input.PointerDown(0, accept);
    host.RunFrame();
    input.PointerUp(0, accept);
    RunUntil(host, 3.5);
    fi::GameObject* a = fi::SimTouchPoints::Resolve(scene, "Factory_Red_0", why);
    fi::GameObject* b = fi::SimTouchPoints::Resolve(scene, "City_Port", why);
    if (!a || !b || !fi::SimTouchPoints::WorldTouch(scene, a, from, why) || !fi::SimTouchPoints::WorldTouch(scene, b, to, why))
        return RunUntil(host, 15), false;
    input.PointerDown(0, from);
    host.RunFrame();
    for (int i = 1; i <= 60; ++i) {
        input.PointerMove(0, from + (to - from) * (static_cast<float>(i) / 60));
        host.RunFrame();
    }
    input.PointerUp(0, to);
    RunUntil(host, 15);
    return true;
}

// The map loaded on a store (none: a first start, in memory), or a skipped benchmark.
std::unique_ptr<fi::GameHost> LoadedGame(benchmark::State& state, const std::string& storePath) {
    static bool registered = false;
    if (!registered) RegisterGameTypes(), registered = true;
    if (!std::filesystem::exists(DefaultMap())) {
        state.SkipWithError(("the default map " + DefaultMap() + " is not there").c_str());
        return nullptr;
    }
    auto host = std::make_unique<fi::GameHost>();
    fi::GameHostConfig config;
    config.scenePath = DefaultMap();
    config.storePath = storePath;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    std::string error;
    if (!host->Load(config, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return host;
}

// The default map in play, in memory: into play as a new player gets there (accept the consent, draw
// the tutorial's first route and let its carriers run for a while). On a map without these parts it
// just runs the time.
std::unique_ptr<fi::GameHost> StartedGame(benchmark::State& state) {
    auto host = LoadedGame(state, "");
    if (!host) return nullptr;
    std::string why;
    if (!PlayIntoTheGame(*host, why)) state.SetLabel("warm-up did not fit the map: " + why);
    return host;
}

// A late game: the store FREIGHT_BENCH_STORE names (for instance the one an hour of the balance bot
// leaves: freight-sim --bot greedy --seconds 3600 --store late.prefs), copied so runs do not change it,
// restored and played for ten seconds so every route's carriers are on the move.
std::unique_ptr<fi::GameHost> LateGame(benchmark::State& state) {
    const char* source = std::getenv("FREIGHT_BENCH_STORE");
    if (!source || !std::filesystem::exists(source)) {
        state.SkipWithError("FREIGHT_BENCH_STORE names no store file (freight-sim --bot greedy --seconds 3600 --store FILE)");
        return nullptr;
    }
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "freight-bench-late.prefs";
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    auto host = LoadedGame(state, copy.string());
    if (host) RunUntil(*host, 10.0);
    return host;
}

fi::render::OffscreenGlContext* Gl(benchmark::State& state) {
    static fi::render::OffscreenGlContext context;
    static std::string message;
    static auto outcome = context.Create(message);
    if (outcome != fi::render::OffscreenGlContext::Outcome::Ready) {
        state.SkipWithError(("no offscreen OpenGL ES 3 context: " + message).c_str());
        return nullptr;
    }
    return &context;
}

void BM_GameFrame(benchmark::State& state) {
    auto host = StartedGame(state);
    if (!host) return;
    const int64_t first = host->scene().frameCount();
    for (auto _ : state) host->RunFrame();
    state.counters["framesRun"] = static_cast<double>(host->scene().frameCount() - first);
    // Route endpoints' partner counts and the money: the warm-up did draw a route that now earns.
    if (fi::GameObject* controller = host->scene().Find("GameController"))
        if (auto* gc = controller->GetComponent<GameController>()) {
            int links = 0;
            for (ConnectionController* cc : gc->CC_Box)
                if (cc) links += cc->connectCount();
            state.counters["routeLinks"] = links;
            state.counters["money"] = gc->Money;
        }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GatherDrawList(benchmark::State& state) {
    auto host = StartedGame(state);
    if (!host) return;
    fi::render::FontAtlas font;
    std::string error;
    if (!font.LoadFile(fi::render::FontAtlas::kDefaultFontPath, error)) return state.SkipWithError(error.c_str());
    fi::render::DrawList list;
    for (auto _ : state) {
        fi::render::BuildFrame(host->scene(), font, kWidth, kHeight, &host->services().ads->Overlay(), list);
        benchmark::DoNotOptimize(list.screen.data());
    }
    state.counters["meshes"] = static_cast<double>(list.MeshInstanceCount());
    state.counters["flatVertices"] = static_cast<double>(list.worldLines.size() + list.worldOverlays.size() + list.screen.size());
}
BENCHMARK(BM_GatherDrawList)->Unit(benchmark::kMicrosecond);

// A renderer drawing into an offscreen target of the benchmark's size, or a skipped benchmark.
struct OffscreenDrawing {
    fi::render::SceneRenderer renderer;
    fi::render::RenderTarget target;

    bool Start(benchmark::State& state) {
        std::string error;
        if (!Gl(state)) return false;
        if (!renderer.Init(error) || !target.Create(kWidth, kHeight, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        target.Bind();
        return true;
    }
};

// Whole frames as the player gets them: the game's frame, then drawing it to the end (glFinish).
void GameAndRenderFrames(benchmark::State& state, std::unique_ptr<fi::GameHost> (*game)(benchmark::State&)) {
    OffscreenDrawing drawing;
    if (!drawing.Start(state)) return;
    auto host = game(state);
    if (!host) return;
    fi::render::RenderStats stats;
    for (auto _ : state) {
        host->RunFrame();
        stats = drawing.renderer.Render(host->scene(), kWidth, kHeight, &host->services().ads->Overlay());
        glFinish();
    }
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["meshes"] = static_cast<double>(stats.meshInstances);
    state.counters["flatVertices"] = static_cast<double>(stats.flatVertices);
}

// Mesa draws on worker threads: count the whole process's CPU time, and the wall time a frame takes.
void BM_GameAndRenderFrame(benchmark::State& state) { GameAndRenderFrames(state, StartedGame); }
BENCHMARK(BM_GameAndRenderFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The same for a late game: every plot bought, every route drawn, the fleets grown.
void BM_LateGameAndRenderFrame(benchmark::State& state) { GameAndRenderFrames(state, LateGame); }
BENCHMARK(BM_LateGameAndRenderFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// Drawing alone: the last gathered frame, drawn to the end, again and again.
void BM_DrawFrame(benchmark::State& state) {
    OffscreenDrawing drawing;
    if (!drawing.Start(state)) return;
    auto host = StartedGame(state);
    if (!host) return;
    drawing.renderer.Build(host->scene(), kWidth, kHeight, &host->services().ads->Overlay());
    for (auto _ : state) {
        drawing.renderer.Draw();
        glFinish();
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
