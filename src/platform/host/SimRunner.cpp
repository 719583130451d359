#include "platform/host/SimRunner.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/host/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/host/SimBot.h"
#include "platform/host/SimTouchPoints.h"
#include "platform/core/Log.h"
#include "platform/services/SimulatedAdsService.h"

namespace fi {

namespace {

// Fingers that move from `from` to `to` over `frames` frames: down, one move per frame, up.
struct Gesture {
    std::vector<int> ids;
    std::vector<Vector2> from, to;
    int frames = 0;  // frames of movement; 0 for a tap
    int done = -1;   // frames played so far; -1 before the press
};

struct RunState {
    GameHost& host;
    const std::string& scriptName;
    std::vector<Gesture> gestures;
    const SimStep* watching = nullptr;  // an "advert": "watch" step waiting for the advert's end

    std::string Where(const SimStep& step) const {
        std::ostringstream at;
        at << step.at;
        return scriptName + ":" + std::to_string(step.line) + ": steps[" + std::to_string(step.index) + "] (\"" +
               SimActionName(step.action) + "\") at " + at.str() + " s: ";
    }

    // The lowest pointer number no gesture under way holds (nor `taken`).
    int FreePointer(const std::vector<int>& taken) const {
        auto held = [&](int id) {
            if (std::find(taken.begin(), taken.end(), id) != taken.end()) return true;
            for (const Gesture& g : gestures)
                if (std::find(g.ids.begin(), g.ids.end(), id) != g.ids.end()) return true;
            return false;
        };
        int id = 0;
        while (held(id)) ++id;
        return id;
    }

    int MoveFrames(double seconds) const { return std::max(1, static_cast<int>(std::llround(seconds * host.fps()))); }

    void Add(std::vector<Vector2> from, std::vector<Vector2> to, int frames) {
        Gesture g;
        for (size_t i = 0; i < from.size(); ++i) g.ids.push_back(FreePointer(g.ids));
        g.from = std::move(from);
        g.to = std::move(to);
        g.frames = frames;
        gestures.push_back(std::move(g));
    }

    bool TouchOf(const SimStep& step, const std::string& name, Vector2& p, std::string& error) {
        std::string why;
        GameObject* obj = SimTouchPoints::Resolve(host.scene(), name, why);
        if (obj && SimTouchPoints::WorldTouch(host.scene(), obj, p, why)) return true;
        error = Where(step) + why;
        return false;
    }

    AdsService* Ads() const { return host.services().ads.get(); }
    bool AdvertShowing() const { return Ads() && Ads()->Overlay().showing; }

    // While an advert covers the screen a player's touches reach the advert, not the game: the step is
    // written to the log so the script's author sees why nothing happened.
    bool BlockedByAdvert(const SimStep& step) const {
        if (!AdvertShowing()) return false;
        Log::Warning(Where(step) + "\"" + step.target + "\" was not pressed: blocked by the advert on screen");
        return true;
    }

    void ApplyAdvert(const SimStep& step) {
        AdsService* ads = Ads();
        switch (step.advert) {
            case SimAdvertAction::Close:
                if (!AdvertShowing()) Log::Warning(Where(step) + "no advert on screen to close");
                else if (!ads->Close()) Log::Warning(Where(step) + "the advert cannot be closed yet");
                return;
            case SimAdvertAction::Watch:
                if (!AdvertShowing()) Log::Warning(Where(step) + "no advert on screen to watch");
                else watching = &step;
                return;
            case SimAdvertAction::Fail:
                // The game shows interstitials only; a rewarded display would need a failure of its own.
                if (auto* simulated = dynamic_cast<SimulatedAdsService*>(ads)) {
                    simulated->ForceNextDisplayFailure(AdKind::Interstitial, kAdsErrorDisplayFailed);
                } else {
                    Log::Warning(Where(step) + "this advertising network cannot be told to fail");
                }
                return;
        }
    }

    // A watched advert is closed in the frame after it has played to its end.
    void WatchAdvert() {
        if (!watching) return;
        if (!AdvertShowing()) {
            watching = nullptr;
            return;
        }
        const AdOverlay& overlay = Ads()->Overlay();
        const bool ended = overlay.canClose && overlay.secondsLeft <= 0 &&
                           (overlay.kind != AdKind::Rewarded || overlay.rewardGranted);
        if (!ended) return;
        if (!Ads()->Close()) Log::Warning(Where(*watching) + "the advert played to its end but would not close");
        watching = nullptr;
    }

    bool Apply(const SimStep& step, SimEnd& end, bool& stop, std::string& error) {
        const Input& in = host.scene().input();
        const Vector2 centre{static_cast<float>(in.screenWidth) * 0.5f, static_cast<float>(in.screenHeight) * 0.5f};
        switch (step.action) {
            case SimAction::Tap: {
                if (BlockedByAdvert(step)) return true;
                Vector2 p;
                if (!TouchOf(step, step.target, p, error)) return false;
                Add({p}, {p}, 0);
                return true;
            }
            case SimAction::Click: {
                if (BlockedByAdvert(step)) return true;
                std::string why;
                GameObject* obj = SimTouchPoints::Resolve(host.scene(), step.target, why);
                Vector2 p;
                // Naming something that is no UI element is a mistake in the script.
                if (!obj || !SimTouchPoints::UICentre(host.scene(), obj, p, why)) {
                    error = Where(step) + why;
                    return false;
                }
                // A press no player could make is not made: the log says so and the script goes on,
                // seeing what a player would.
                if (!SimTouchPoints::UIPress(host.scene(), obj, p, why)) {
                    Log::Warning(Where(step) + "click refused: " + why);
                    return true;
                }
                Add({p}, {p}, 0);
                return true;
            }
            case SimAction::Drag: {
                if (BlockedByAdvert(step)) return true;
                Vector2 a, b;
                if (!TouchOf(step, step.target, a, error) || !TouchOf(step, step.to, b, error)) return false;
                Add({a}, {b}, MoveFrames(step.seconds));
                return true;
            }
            case SimAction::Pan:
                Add({centre}, {centre + step.delta}, MoveFrames(step.seconds));
                return true;
            case SimAction::Pinch: {
                const float half = 0.125f * static_cast<float>(std::min(in.screenWidth, in.screenHeight));
                const Vector2 offset{half, 0}, offsetAfter{half * step.scale, 0};
                Add({centre - offset, centre + offset}, {centre - offsetAfter, centre + offsetAfter}, MoveFrames(step.seconds));
                return true;
            }
            case SimAction::Pointer:
                for (const SimPointerEvent& e : step.pointers) {
                    Input& input = host.scene().input();
                    if (e.phase == PointerPhase::Down) input.PointerDown(e.id, e.position);
                    else if (e.phase == PointerPhase::Move) input.PointerMove(e.id, e.position);
                    else input.PointerUp(e.id, e.position);
                }
                return true;
            case SimAction::Pause: host.SetPaused(step.pause); return true;
            case SimAction::Quit:
                host.Quit();
                end = SimEnd::Quit;
                stop = true;
                return true;
            case SimAction::Kill:
                host.Kill();
                end = SimEnd::Kill;
                stop = true;
                return true;
            case SimAction::Advert: ApplyAdvert(step); return true;
        }
        return true;
    }

    // This frame's pointer events of every gesture under way.
    void Advance() {
        Input& input = host.scene().input();
        for (Gesture& g : gestures) {
            ++g.done;
            for (size_t f = 0; f < g.ids.size(); ++f) {
                if (g.done == 0) {
                    input.PointerDown(g.ids[f], g.from[f]);
                } else if (g.done <= g.frames) {
                    float t = static_cast<float>(g.done) / static_cast<float>(g.frames);
                    input.PointerMove(g.ids[f], g.from[f] + (g.to[f] - g.from[f]) * t);
                } else {
                    input.PointerUp(g.ids[f], g.to[f]);
                }
            }
        }
        gestures.erase(std::remove_if(gestures.begin(), gestures.end(), [](const Gesture& g) { return g.done > g.frames; }),
                       gestures.end());
    }
};

}  // namespace

int64_t SimFramesFor(double seconds, int fps) {
    if (seconds <= 0 || fps <= 0) return 0;
    const auto nanos = static_cast<int64_t>(std::llround(seconds * 1e9));
    // Frame k ends at k * 1e9 / fps ns (rounded down); find the first k whose end reaches `nanos`.
    int64_t k = nanos * fps / 1'000'000'000LL;
    while (k * 1'000'000'000LL / fps < nanos) ++k;
    return k;
}

SimRunResult RunSimulation(GameHost& host, const SimScript& script, int64_t frames, SimBot* bot,
                           const std::string& scriptName) {
    SimRunResult result;
    RunState state{host, scriptName, {}};
    auto startOf = [&](int64_t k) { return (k - 1) * 1'000'000'000LL / host.fps(); };
    const int64_t runNanos = startOf(frames + 1);
    for (const SimStep& step : script.steps)
        if (step.atNanos > runNanos) {
            std::ostringstream length;
            length << static_cast<double>(runNanos) / 1e9;
            result.error = state.Where(step) + "comes after the end of the run (" + length.str() + " s)";
            return result;
        }
    size_t next = 0;
    bool stop = false;
    // Steps due by the start of frame k run before it; those at the very end run after the last frame.
    for (int64_t k = 1; k <= frames + 1 && !stop; ++k) {
        while (next < script.steps.size() && script.steps[next].atNanos <= startOf(k) && !stop) {
            if (!state.Apply(script.steps[next], result.end, stop, result.error)) return result;
            ++next;
        }
        if (stop || k > frames) break;
        if (host.paused()) continue;
        state.WatchAdvert();
        state.Advance();
        if (bot) bot->OnFrame(host);
        host.RunFrame();
    }
    if (!stop) host.Quit();
    result.ok = true;
    return result;
}

}  // namespace fi
