#pragma once
// A small map for route tests: buildings laid out as the route code expects (support/BuildingBuilder.h),
// a ground plane, and cargo model templates.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "support/BuildingBuilder.h"

namespace fi::testing {

constexpr int64_t kFixedStepNanos = 20'000'000;  // one frame of this length runs exactly one fixed step

using Building = TestBuilding;

class RouteTestScene {
public:
    explicit RouteTestScene(fi::PreferencesStore* store = nullptr) {
        scene.MakeCurrent();
        if (store) scene.prefs = store;
        scene.fixedDeltaTime = 0.02f;
        fi::GameObject* ground = scene.CreateObject("Ground");
        ground->AddComponent<fi::PlaneCollider>()->size = fi::Vector2(5000, 5000);
    }

    fi::GameObject* MakeShipTemplate(const std::string& name, int markers) {
        return BuildShipTemplate(scene, name, markers);
    }

    Building AddFactory(const std::string& name, fi::Vector3 position) {
        return BuildFactory(scene, name, position);
    }
    Building AddCity(const std::string& name, fi::Vector3 position) {
        Building b = BuildBuilding(scene, name, "City", position);
        b.city = b.root->AddComponent<CityController>();
        return b;
    }

    // A ray straight down onto a point of the map.
    static fi::Ray RayOnto(fi::Vector3 p) { return fi::Ray{fi::Vector3(p.x, 500, p.z), fi::Vector3(0, -1, 0)}; }

    void DragOver(const Building& from, fi::Vector3 point) {
        fi::RaycastHit hit;
        from.endpoint->DragFinderVoid(RayOnto(point), hit, from.endpoint->PC);
    }
    // A whole drag from one building onto another, ending with the finger lifted.
    void Drag(const Building& from, const Building& onto) {
        DragOver(from, from.root->transform()->position() + fi::Vector3(20, 0, 20));  // off the building first
        DragOver(from, onto.root->transform()->position());
        from.endpoint->UpFinderVoid();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFixedStepNanos);
    }

    // Every live route object (a top-level clone of a drag line).
    std::vector<fi::GameObject*> Routes() const {
        std::vector<fi::GameObject*> out;
        for (fi::GameObject* r : scene.roots())
            if (!r->isDestroyed() && r->name.find("_to_") != std::string::npos) out.push_back(r);
        return out;
    }
    fi::GameObject* Route(const std::string& name) const {
        for (fi::GameObject* r : Routes())
            if (r->name == name) return r;
        return nullptr;
    }

    fi::Scene scene;

};

}  // namespace fi::testing
