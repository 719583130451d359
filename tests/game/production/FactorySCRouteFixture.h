#pragma once
// Route objects for the FactorySC tests, in the layout the factory and the
// carriers read by child index:
//   route object "<from>_to_<to>"
//     0 "Geometry"                   the route geometry object
//         0..3 "Otrezok_1".."Otrezok_4"   segment holders
//             0 "Transform_k"        carrier slot with a LineMoverObject
// Cargo model templates come from support/BuildingBuilder.h.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "game/routes/LineMoverObject.h"
#include "support/BuildingBuilder.h"

namespace fi::testing {

struct RouteRig {
    fi::GameObject* route = nullptr;
    fi::Transform* geometry() const { return route->transform()->GetChild(0); }
    // Carrier slot k (1..4) by its own name, whatever the order of the segment holders.
    fi::Transform* slot(int k) const {
        for (fi::Transform* holder : geometry()->children())
            if (holder->gameObject()->name == "Otrezok_" + std::to_string(k)) return holder->GetChild(0);
        return nullptr;
    }
    LineMoverObject* carrier(int k) const { return slot(k)->gameObject()->GetComponent<LineMoverObject>(); }
    fi::GameObject* cargo(int k) const {
        fi::Transform* s = slot(k);
        return s->childCount() > 0 ? s->GetChild(0)->gameObject() : nullptr;
    }
    // Slots holding a cargo model, by slot number.
    std::vector<int> filledSlots() const {
        std::vector<int> out;
        for (int k = 1; k <= 4; ++k)
            if (slot(k)->childCount() > 0) out.push_back(k);
        return out;
    }
    std::vector<std::string> holderOrder() const {
        std::vector<std::string> out;
        for (fi::Transform* holder : geometry()->children()) out.push_back(holder->gameObject()->name);
        return out;
    }
};

inline RouteRig BuildRoute(fi::Scene& scene, const std::string& name) {
    RouteRig rig;
    rig.route = scene.CreateObject(name);
    fi::Transform* geometry = BuildRouteGeometry(scene, rig.route->transform(), "Geometry", false);
    for (fi::Transform* holder : geometry->children()) holder->GetChild(0)->SetLocalPosition(fi::Vector3(0, 1, 0));
    return rig;
}

}  // namespace fi::testing
