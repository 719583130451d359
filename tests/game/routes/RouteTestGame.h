#pragma once
// The game-side pieces a route test scene needs around its buildings: a game controller that gives
// haptic ticks (recorded), and the input behaviour that supplies the connect effect template.
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "game/routes/RouteTestScene.h"
#include "support/Recorders.h"

namespace fi::testing {

class RouteTestGame : public RouteTestScene {
public:
    explicit RouteTestGame(fi::PreferencesStore* store = nullptr) : RouteTestScene(store) {
        services = fi::Services::MakeSimulated();
        scene.services = &services;
        fi::GameObject* controller = scene.CreateObject("GameController");
        gc = controller->AddComponent<GameController>();
        gc->SetEnabled(false);  // its start-up sequence is not under test here
        gc->Loading = true;
        gc->Vibration = 1;
        fi::GameObject* input = scene.CreateObject("Input");
        pc = input->AddComponent<PlayerController>();
        pc->SetEnabled(false);
        connectEffect = scene.CreateTemplate("ConnectEffect");
        connectEffect->AddComponent<fi::ParticleSystem>();
        pc->PartycleConnect = connectEffect;
    }

    Building Factory(const std::string& name, fi::Vector3 position) { return Wire(AddFactory(name, position)); }
    Building City(const std::string& name, fi::Vector3 position) { return Wire(AddCity(name, position)); }

    size_t Ticks(fi::HapticCall call) const {
        return HapticsOf(services).Count(call);
    }
    size_t LightTicks() const { return Ticks(fi::HapticCall::SelectionTick); }
    size_t StrongTicks() const { return Ticks(fi::HapticCall::SuccessPattern); }

    // Connect effects spawned under a building's touch point.
    int Effects(const Building& b) const {
        int n = 0;
        for (fi::Transform* c : b.touchPoint->children())
            if (c->gameObject()->name == "ConnectEffect(Clone)") ++n;
        return n;
    }

    fi::Services services;
    GameController* gc = nullptr;
    PlayerController* pc = nullptr;
    fi::GameObject* connectEffect = nullptr;

private:
    Building Wire(Building b) {
        b.endpoint->GC = gc;
        b.endpoint->PC = pc;
        return b;
    }
};

}  // namespace fi::testing
