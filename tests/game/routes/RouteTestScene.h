#pragma once
// A small map for route tests: buildings laid out as the route code expects (root, child 0 with the head
// as its child 1, the route anchor with two lane markers, the touch point), a ground plane, a drag line
// with its route template under every building, and cargo model templates.
#include <memory>
#include <string>
#include <vector>

#include "game/cities/CityController.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/LineController.h"
#include "game/routes/LineMoverObject.h"

namespace routes_test {

constexpr int64_t kFixedStepNanos = 20'000'000;  // one frame of this length runs exactly one fixed step

struct Building {
    fi::GameObject* root = nullptr;
    ConnectionController* endpoint = nullptr;
    FactorySC* factory = nullptr;  // factories only
    CityController* city = nullptr;  // cities only
    fi::Transform* head = nullptr;
    fi::Transform* anchor = nullptr;
    fi::Transform* touchPoint = nullptr;
    fi::LineRenderer* liner = nullptr;
    fi::Transform* routeGeometry = nullptr;  // the template's route geometry under the drag line
};

class RouteTestScene {
public:
    explicit RouteTestScene(fi::PreferencesStore* store = nullptr) {
        scene.MakeCurrent();
        if (store) scene.prefs = store;
        scene.fixedDeltaTime = 0.02f;
        fi::GameObject* ground = scene.CreateObject("Ground");
        ground->AddComponent<fi::PlaneCollider>()->size = fi::Vector2(5000, 5000);
    }

    // A cargo model template: child 0 holds the stock marker group at child 1 / child 0 and the money
    // effect at child 4.
    fi::GameObject* MakeShipTemplate(const std::string& name, int markers) {
        fi::GameObject* ship = scene.CreateTemplate(name);
        fi::GameObject* body = scene.CreateObject("Body", ship->transform());
        scene.CreateObject("Hull", body->transform());
        fi::GameObject* holder = scene.CreateObject("StockHolder", body->transform());
        fi::GameObject* group = scene.CreateObject("Markers", holder->transform());
        for (int i = 0; i < markers; ++i) scene.CreateObject("Marker_" + std::to_string(i), group->transform());
        scene.CreateObject("Flag", body->transform());
        scene.CreateObject("Light", body->transform());
        fi::GameObject* money = scene.CreateObject("MoneyEffect", body->transform());
        money->AddComponent<fi::ParticleSystem>()->playOnAwake = false;
        return ship;
    }

    Building AddFactory(const std::string& name, fi::Vector3 position) {
        Building b = AddBuilding(name, "Factory", position);
        b.factory = b.root->AddComponent<FactorySC>();
        return b;
    }
    Building AddCity(const std::string& name, fi::Vector3 position) {
        Building b = AddBuilding(name, "City", position);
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

private:
    Building AddBuilding(const std::string& name, const std::string& tag, fi::Vector3 position) {
        Building b;
        b.root = scene.CreateObject(name);
        b.root->tag = tag;
        b.root->transform()->SetPosition(position);
        fi::GameObject* model = scene.CreateObject("Model", b.root->transform());
        scene.CreateObject("Base", model->transform());
        fi::GameObject* head = scene.CreateObject("Head", model->transform());
        head->transform()->SetLocalPosition(fi::Vector3(0, 1, 0));
        fi::GameObject* anchor = scene.CreateObject("Anchor", head->transform());
        anchor->transform()->SetLocalPosition(fi::Vector3(0, 1, 3));
        scene.CreateObject("Lane_0", anchor->transform())->transform()->SetLocalPosition(fi::Vector3(-1.5f, 0.5f, 0));
        scene.CreateObject("Lane_1", anchor->transform())->transform()->SetLocalPosition(fi::Vector3(1.5f, -0.5f, 0));
        fi::GameObject* touch = scene.CreateObject("TouchPoint", head->transform());
        touch->tag = tag;
        touch->AddComponent<fi::SphereCollider>()->radius = 5;

        // The drag line; its object is the template of this building's route objects.
        fi::GameObject* liner = scene.CreateObject("Liner", b.root->transform());
        liner->transform()->SetLocalPosition(fi::Vector3(0, 2, 0));
        b.liner = liner->AddComponent<fi::LineRenderer>();
        b.liner->SetPositionCount(2);
        fi::GameObject* geometry = scene.CreateObject("RouteGeometry", liner->transform());
        geometry->transform()->SetLocalPosition(fi::Vector3(0, 0.5f, 0));
        geometry->AddComponent<LineController>();
        for (int k = 1; k <= 4; ++k) {
            fi::GameObject* holder = scene.CreateObject("Otrezok_" + std::to_string(k), geometry->transform());
            holder->transform()->SetLocalPosition(fi::Vector3(0, 0.25f * k, 0));  // uneven heights on purpose
            fi::GameObject* slot = scene.CreateObject("Transform_" + std::to_string(k), holder->transform());
            slot->transform()->SetLocalPosition(fi::Vector3(0, 0.1f, 0));
            slot->AddComponent<LineMoverObject>();
            slot->SetActive(false);
        }
        geometry->SetActive(false);

        b.endpoint = b.root->AddComponent<ConnectionController>();
        b.endpoint->Liner = b.liner;
        b.head = head->transform();
        b.anchor = anchor->transform();
        b.touchPoint = touch->transform();
        b.routeGeometry = geometry->transform();
        return b;
    }
};

}  // namespace routes_test
