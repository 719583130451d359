#pragma once
// One run of the default map (content/scene.json) on a store file, played the way a player plays it:
// pointer events aimed at what the main camera shows and at the centres of screen UI elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameTypes.h"
#include "game/flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/host/SimTouchPoints.h"
#include "support/DefaultMap.h"

namespace fi::testing {

class DefaultMapSession {
public:
    explicit DefaultMapSession(const std::string& storePath, int screenWidth = 1080, int screenHeight = 2340,
                               Input::Insets safeInsets = {}) {
        const ::testing::AssertionResult loaded = LoadDefaultMap(host, screenWidth, screenHeight, storePath, safeInsets);
        loaded_ = static_cast<bool>(loaded);
        EXPECT_TRUE(loaded);
    }

    GameHost host;

    bool loaded() const { return loaded_; }
    Scene& scene() { return host.scene(); }
    double now() { return host.scene().time(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * host.fps()))); }

    /// Plays frames until `done` holds (checked after each frame); false when `maxSeconds` pass first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const int frames = static_cast<int>(std::lround(maxSeconds * host.fps()));
        for (int i = 0; i < frames; ++i) {
            host.RunFrame();
            if (done()) return true;
        }
        return false;
    }

    GameObject* At(const std::string& path) {
        GameObject* o = ScenePath::Find(host.scene(), path).object;
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    bool Shown(const std::string& path) {
        GameObject* o = ScenePath::Find(host.scene(), path).object;
        return o && o->activeInHierarchy();
    }
    template <class T>
    T* Get(const std::string& path) {
        GameObject* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    /// A finger pressed on `target` (a building's touch point or an object's collider) and lifted.
    bool Tap(const std::string& target) {
        Vector2 p;
        if (!WorldPoint(target, p)) return false;
        Press(p, p, 0);
        return true;
    }
    /// A finger pressed on a screen point (pixels, origin bottom left) and lifted.
    void TapScreen(Vector2 p) { Press(p, p, 0); }
    /// A finger that presses `from`, slides onto `to` over `seconds` and lifts. With `beforeLift`,
    /// that is called after the last move, just before the finger lifts.
    bool Drag(const std::string& from, const std::string& to, double seconds = 0.5,
              const std::function<void()>& beforeLift = {}) {
        Vector2 a, b;
        if (!WorldPoint(from, a) || !WorldPoint(to, b)) return false;
        Press(a, b, static_cast<int>(std::lround(seconds * host.fps())), beforeLift);
        return true;
    }
    /// A press on a screen UI element where a player's finger would press it (the centre of its part
    /// inside the safe area); fails when no player could press it there (off screen or covered).
    bool Click(const std::string& uiPath) {
        GameObject* o = At(uiPath);
        Vector2 p;
        std::string error;
        if (!o || !SimTouchPoints::UIPress(host.scene(), o, p, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        Press(p, p, 0);
        return true;
    }

    /// The player's money now.
    float Money() {
        auto* game = Get<GameController>("GameController");
        return game ? game->Money : 0.0f;
    }

    /// Accepts the consent choice and waits out the loading screen. False, with the reason added as a
    /// failure, when the dialog is not there or the loading screen stays; tests ASSERT_TRUE on it.
    bool PassConsent() {
        const std::string accept = "Canvas/LoadingMenu/ConsentDialog/Accept";
        if (!Shown(accept)) {
            ADD_FAILURE() << "the consent dialog's Accept is not shown";
            return false;
        }
        if (!Click(accept)) return false;
        if (!RunUntil([&] { return !Shown("Canvas/LoadingMenu"); }, 2.0)) {
            ADD_FAILURE() << "the loading screen never ended";
            return false;
        }
        return true;
    }

    /// From the start to the tutorial's stage 3: consent, the first route dragged from the red factory
    /// to the port, and its twelfth red unit sold. False, with the reason, at the first step that fails.
    bool PlayToStageThree() {
        if (!PassConsent() || !Drag("Factory_Red_0", "City_Port")) return false;
        if (scene().Find("Factory_Red_0_to_City_Port") == nullptr) {
            ADD_FAILURE() << "the first route was not made";
            return false;
        }
        if (!RunUntil([&] { return Shown("Canvas/Tutorial/Stage_3"); }, 90.0)) {
            ADD_FAILURE() << "stage 3 never came";
            return false;
        }
        return true;
    }

    /// From stage 3: the red factory tapped, the first carrier bought once the money is there (stage 6).
    bool BuyFirstCarrier() {
        auto* carrier = Get<Button>("Canvas/UpgradePanel/ShipRow/Button");
        if (!carrier || !RunUntil([&] { return carrier->interactable; }, 60.0)) {
            ADD_FAILURE() << "the carrier button never became usable";
            return false;
        }
        if (!Click("Canvas/UpgradePanel/ShipRow/Button") || !Shown("Canvas/Tutorial/Stage_6")) {
            ADD_FAILURE() << "stage 6 never came";
            return false;
        }
        return true;
    }

    /// From the start to stage 6: the first route, the twelfth sale, the panel and the carrier bought.
    bool PlayToStageSix() {
        if (!PlayToStageThree()) return false;
        if (!Tap("Factory_Red_0")) {
            ADD_FAILURE() << "the red factory could not be tapped";
            return false;
        }
        return BuyFirstCarrier();
    }

    /// A field of a component as the state dump shows it (run-time state included).
    nlohmann::ordered_json Field(const std::string& path, const std::string& component, const std::string& field) {
        nlohmann::ordered_json dump = host.Dump();
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return o["components"][component][field];
        ADD_FAILURE() << "no object " << path << " in the dump";
        return nullptr;
    }

private:
    bool WorldPoint(const std::string& target, Vector2& p) {
        std::string error;
        GameObject* o = SimTouchPoints::Resolve(host.scene(), target, error);
        if (!o || !SimTouchPoints::WorldTouch(host.scene(), o, p, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return true;
    }
    void Press(Vector2 from, Vector2 to, int moveFrames, const std::function<void()>& beforeLift = {}) {
        Input& in = host.scene().input();
        in.PointerDown(0, from);
        host.RunFrame();
        for (int i = 1; i <= moveFrames; ++i) {
            in.PointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames)));
            host.RunFrame();
        }
        if (beforeLift) beforeLift();
        in.PointerUp(0, to);
        host.RunFrame();
    }

    bool loaded_ = false;
};

}  // namespace fi::testing
