// The headless runner's speed on the default map: the game loaded through GameHost with the store in
// memory, the tutorial played through with pointer events (its two routes built: red factory to the
// port, green factory to the red one, and the carrier bought on the way), then frames at 60 per second.
// The figure to watch is game seconds per wall second (the goal is 10,000 or more).
//
// FREIGHT_BENCH_SCENE names another scene; on a map without the tutorial's parts the warm-up stops
// where it cannot go on and says so in the label, and the frames are measured all the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/flow/GameController.h"
#include "game/GameTypes.h"
#include "game/input/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/host/SimTouchPoints.h"

namespace {

std::string MapPath() {
    if (const char* other = std::getenv("FREIGHT_BENCH_SCENE")) return other;
    return FREIGHT_CONTENT_DIR "/scene.json";
}

// Plays the tutorial the way a player does: presses aimed at what the main camera shows and at the
// centres of screen UI elements.
class TutorialPlayer {
public:
    explicit TutorialPlayer(fi::GameHost& host) : host_(host) {}

    // True when the tutorial ended and the input came back; otherwise `why` says where it stopped.
    bool Play(std::string& why) {
        Frames(2);
        if (!Click("Canvas/LoadingMenu/ConsentDialog/Accept", why)) return false;
        if (!RunUntil([&] { return !Shown("Canvas/LoadingMenu"); }, 3)) return Fail(why, "the loading screen never ended");
        if (!Drag("Factory_Red_0", "City_Port", why)) return false;
        if (!RunUntil([&] { return Shown("Canvas/Tutorial/Stage_3"); }, 120)) return Fail(why, "stage 3 never came");
        if (!Tap("Factory_Red_0", why)) return false;
        const std::string shipButton = "Canvas/UpgradePanel/ShipRow/Button";
        if (!RunUntil([&] { auto* b = Get<fi::Button>(shipButton); return b && b->interactable; }, 120))
            return Fail(why, "the carrier never became affordable");
        if (!Click(shipButton, why)) return false;
        if (!Tap("Plot_Green", why)) return false;
        // The plot's buy button is enabled once the money is there; pressing until it is bought.
        if (!RunUntil([&] { return Shown("Factory_Green") || (Tap("Plot_Green", why), false); }, 300, 30))
            return Fail(why, "the green plot was never bought");
        if (!Drag("Factory_Green", "Factory_Red_0", why)) return false;
        auto* pc = Get<PlayerController>("InputSurface");
        if (!pc) return Fail(why, "no PlayerController on InputSurface");
        if (!RunUntil([&] { return pc->enabled(); }, 30)) return Fail(why, "the input never came back after the tour");
        return true;
    }

private:
    static bool Fail(std::string& why, const std::string& what) {
        why = what;
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_.RunFrame();
    }
    // Checks `done` after each frame, or every `every` frames.
    bool RunUntil(const std::function<bool()>& done, double seconds, int every = 1) {
        const int frames = static_cast<int>(seconds * host_.fps());
        for (int i = 0; i < frames; ++i) {
            host_.RunFrame();
            if (i % every == 0 && done()) return true;
        }
        return false;
    }
    bool Shown(const std::string& path) {
        fi::GameObject* o = fi::ScenePath::Find(host_.scene(), path).object;
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* Get(const std::string& path) {
        fi::GameObject* o = fi::ScenePath::Find(host_.scene(), path).object;
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool WorldPoint(const std::string& target, fi::Vector2& p, std::string& why) {
        fi::GameObject* o = fi::SimTouchPoints::Resolve(host_.scene(), target, why);
        return o && fi::SimTouchPoints::WorldTouch(host_.scene(), o, p, why);
    }
    bool Tap(const std::string& target, std::string& why) {
        fi::Vector2 p;
        if (!WorldPoint(target, p, why)) return false;
        Press(p, p, 0);
        return true;
    }
    bool Drag(const std::string& from, const std::string& to, std::string& why) {
        fi::Vector2 a, b;
        if (!WorldPoint(from, a, why) || !WorldPoint(to, b, why)) return false;
        Press(a, b, host_.fps() / 2);
        return true;
    }
    bool Click(const std::string& uiPath, std::string& why) {
        fi::GameObject* o = fi::SimTouchPoints::Resolve(host_.scene(), uiPath, why);
        fi::Vector2 p;
        if (!o || !fi::SimTouchPoints::UICentre(host_.scene(), o, p, why)) return false;
        Press(p, p, 0);
        return true;
    }
    void Press(fi::Vector2 from, fi::Vector2 to, int moveFrames) {
        fi::Input& in = host_.scene().input();
        in.PointerDown(0, from);
        host_.RunFrame();
        for (int i = 1; i <= moveFrames; ++i) {
            in.PointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames)));
            host_.RunFrame();
        }
        in.PointerUp(0, to);
        host_.RunFrame();
    }

    fi::GameHost& host_;
};

// One game per process: the warm-up plays minutes of game time, and every benchmark below goes on
// from where the previous one left the game.
fi::GameHost* TutorialGame(benchmark::State& state) {
    static std::unique_ptr<fi::GameHost> host;
    static std::string label;
    if (!host) {
        if (!std::filesystem::exists(MapPath())) {
            state.SkipWithError(("the map " + MapPath() + " is not there").c_str());
            return nullptr;
        }
        RegisterGameTypes();
        host = std::make_unique<fi::GameHost>();
        fi::GameHostConfig config;
        config.scenePath = MapPath();
        std::string error;
        if (!host->Load(config, error)) {
            host.reset();
            state.SkipWithError(error.c_str());
            return nullptr;
        }
        std::string why;
        label = TutorialPlayer(*host).Play(why) ? "tutorial routes built" : "warm-up stopped: " + why;
    }
    state.SetLabel(label);
    return host.get();
}

void Figures(benchmark::State& state, fi::GameHost& host, int64_t frames, double wallSeconds) {
    const double gameSeconds = static_cast<double>(frames) / host.fps();
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["us_per_frame"] = frames > 0 ? wallSeconds * 1e6 / static_cast<double>(frames) : 0;
    if (auto* gc = host.scene().Find("GameController")) {
        if (auto* c = gc->GetComponent<GameController>()) state.counters["money"] = c->Money;
    }
}

// Batches of 600 frames (ten seconds of game time) at 60 frames per second.
void BM_HeadlessDefaultMap(benchmark::State& state) {
    fi::GameHost* host = TutorialGame(state);
    if (!host) return;
    constexpr int kBatch = 600;
    using Clock = std::chrono::steady_clock;
    Clock::duration wall{};
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) host->RunFrame();
        wall += Clock::now() - t0;
        frames += kBatch;
    }
    Figures(state, *host, frames, std::chrono::duration<double>(wall).count());
}
BENCHMARK(BM_HeadlessDefaultMap)->Unit(benchmark::kMillisecond);

}  // namespace
