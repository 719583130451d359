#pragma once
// Buildings, routes and cargo models laid out as the game reads them by child index (the indices come
// from the game's layout headers), for every fixture scene and the benchmarks:
//   root (tag "Factory" or "City"; ConnectionController, then FactorySC or CityController)
//     0 "Model"
//         0 "Base"
//         1 "Head"
//             0 "Anchor"            the route anchor; 0 "Lane_0", 1 "Lane_1" its lane markers
//             1 "TouchPoint"        tagged as the root, with the sphere a finger hits
//     1 "Empty_1", 2 "Empty_2"      where a factory has its stock and tiers and a city its level models
//     3 "Liner"                     the drag line; its object is the template of the routes
//         0 "RouteGeometry"         LineController, inactive
//             k-1 "Otrezok_k"       four holders, each with 0 "Transform_k" (LineMoverObject, inactive)
#include <string>

#include "game/BuildingLayout.h"
#include "game/cities/CityController.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/LineController.h"
#include "game/routes/CargoLayout.h"
#include "game/routes/LineMoverObject.h"
#include "game/routes/RouteLayout.h"
#include "platform/core/Engine.h"
#include "support/PartBuilder.h"

namespace fi::testing {

struct TestBuilding {
    GameObject* root = nullptr;
    ConnectionController* endpoint = nullptr;
    FactorySC* factory = nullptr;    // factories only
    CityController* city = nullptr;  // cities only
    Transform* head = nullptr;
    Transform* anchor = nullptr;
    Transform* touchPoint = nullptr;
    LineRenderer* liner = nullptr;
    Transform* routeGeometry = nullptr;  // the template's route geometry under the drag line
};

// Where the parts sit; the defaults are those of the route tests.
struct BuildingShape {
    Vector3 head{0, 1, 0};
    Vector3 lane0{-1.5f, 0.5f, 0};
    Vector3 lane1{1.5f, -0.5f, 0};
    float touchRadius = 5;
    Vector3 liner{0, 2, 0};
    // The route geometry lifted off the line, its holders at uneven heights, the slots above them.
    bool raisedRouteGeometry = true;
};

// A route geometry under a route object (or a drag line, the template of routes): four segment holders
// "Otrezok_k", each with its carrier slot "Transform_k" carrying a LineMoverObject, all at their
// parents' places and active. `withLayout` gives the geometry the LineController that lays a new
// route out.
inline Transform* BuildRouteGeometry(Scene& scene, Transform* routeObject, const std::string& name, bool withLayout) {
    GameObject* geometry = CreatePart(scene, name, routeObject, RouteLayout::kGeometry);
    if (withLayout) geometry->AddComponent<LineController>();
    for (int k = 1; k <= RouteLayout::kSegmentHolders; ++k) {
        GameObject* holder = CreatePart(scene, "Otrezok_" + std::to_string(k), geometry->transform(), k - 1);
        CreatePart(scene, "Transform_" + std::to_string(k), holder->transform(), RouteLayout::kCarrierSlot)
            ->AddComponent<LineMoverObject>();
    }
    return geometry->transform();
}

// A building head under a building's base, with its route anchor, the anchor's two lane markers and
// the touch point tagged `tag`, all at their parents' places; `filler` names the plain part the base
// holds before the head.
struct HeadParts {
    Transform* head = nullptr;
    Transform* anchor = nullptr;
    Transform* lane0 = nullptr;
    Transform* lane1 = nullptr;
    Transform* touchPoint = nullptr;
};
inline HeadParts BuildHead(Scene& scene, Transform* base, const std::string& tag, const std::string& filler) {
    while (base->childCount() < BuildingLayout::kHead) scene.CreateObject(filler, base);
    HeadParts h;
    h.head = CreatePart(scene, "Head", base, BuildingLayout::kHead)->transform();
    h.anchor = CreatePart(scene, "Anchor", h.head, BuildingLayout::kRouteAnchor)->transform();
    h.lane0 = CreatePart(scene, "Lane_0", h.anchor, 0)->transform();
    h.lane1 = CreatePart(scene, "Lane_1", h.anchor, 1)->transform();
    GameObject* touch = CreatePart(scene, "TouchPoint", h.head, BuildingLayout::kTouchPoint);
    touch->tag = tag;
    h.touchPoint = touch->transform();
    return h;
}

// A building without its factory or city behaviour.
inline TestBuilding BuildBuilding(Scene& scene, const std::string& name, const std::string& tag, Vector3 position,
                                  const BuildingShape& shape = {}) {
    TestBuilding b;
    b.root = scene.CreateObject(name);
    b.root->tag = tag;
    b.root->transform()->SetPosition(position);
    GameObject* model = CreatePart(scene, "Model", b.root->transform(), BuildingLayout::kBase);
    const HeadParts h = BuildHead(scene, model->transform(), tag, "Base");
    h.head->SetLocalPosition(shape.head);
    h.anchor->SetLocalPosition(Vector3(0, 1, 3));
    h.lane0->SetLocalPosition(shape.lane0);
    h.lane1->SetLocalPosition(shape.lane1);
    h.touchPoint->gameObject()->AddComponent<SphereCollider>()->radius = shape.touchRadius;

    // These buildings have no stock, tier or level models; empty parts keep the drag line off the
    // indices where a factory or a city looks for them.
    for (int i = 1; i <= 2; ++i) scene.CreateObject("Empty_" + std::to_string(i), b.root->transform());
    GameObject* liner = scene.CreateObject("Liner", b.root->transform());
    liner->transform()->SetLocalPosition(shape.liner);
    b.liner = liner->AddComponent<LineRenderer>();
    b.liner->SetPositionCount(2);
    Transform* geometry = BuildRouteGeometry(scene, liner->transform(), "RouteGeometry", true);
    if (shape.raisedRouteGeometry) geometry->SetLocalPosition(Vector3(0, 0.5f, 0));
    for (int k = 0; k < RouteLayout::kSegmentHolders; ++k) {
        Transform* slot = RouteLayout::CarrierSlotOf(geometry, k);
        if (shape.raisedRouteGeometry) {
            RouteLayout::SegmentHolderOf(geometry, k)->SetLocalPosition(Vector3(0, 0.25f * (k + 1), 0));
            slot->SetLocalPosition(Vector3(0, 0.1f, 0));
        }
        slot->gameObject()->SetActive(false);
    }
    geometry->gameObject()->SetActive(false);

    b.endpoint = b.root->AddComponent<ConnectionController>();
    b.endpoint->Liner = b.liner;
    b.head = h.head;
    b.anchor = h.anchor;
    b.touchPoint = h.touchPoint;
    b.routeGeometry = geometry;
    return b;
}

inline TestBuilding BuildFactory(Scene& scene, const std::string& name, Vector3 position, const BuildingShape& shape = {}) {
    TestBuilding b = BuildBuilding(scene, name, "Factory", position, shape);
    b.factory = b.root->AddComponent<FactorySC>();
    return b;
}

// A cargo model template: the body holds the stock marker group and the money effect where a carrier
// reads them, with plain parts between.
inline GameObject* BuildShipTemplate(Scene& scene, const std::string& name, int markers) {
    GameObject* ship = scene.CreateTemplate(name);
    GameObject* body = CreatePart(scene, "Body", ship->transform(), CargoLayout::kBody);
    scene.CreateObject("Hull", body->transform());
    GameObject* holder = CreatePart(scene, "StockHolder", body->transform(), CargoLayout::kStockHolder);
    GameObject* group = CreatePart(scene, "Markers", holder->transform(), CargoLayout::kStockMarkerGroup);
    for (int i = 0; i < markers; ++i) scene.CreateObject("Marker_" + std::to_string(i), group->transform());
    scene.CreateObject("Flag", body->transform());
    scene.CreateObject("Light", body->transform());
    GameObject* money = CreatePart(scene, "MoneyEffect", body->transform(), CargoLayout::kMoneyEffect);
    money->AddComponent<ParticleSystem>()->playOnAwake = false;
    return ship;
}

}  // namespace fi::testing
