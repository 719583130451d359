#pragma once
// Dock ships for the ShipController and dock-queue tests, in the layout the ship reads by child index:
//   ship "DockShip_<n>"  (ShipController)
//     L-1 "Level_L"                 one level variant per ship level
//         0 "Hull"
//         1 "MarkerGroup"           rows of stock markers: two rows of L + 1 markers
// And reading a behaviour's private state through its reflected description, as dumps do.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/core/Engine.h"
#include "game/routes/ShipController.h"
#include "game/routes/ShipLayout.h"
#include "support/PartBuilder.h"

namespace fi::testing {

inline int RowMarkers(int level) { return level + 1; }
inline int ShipCapacity(int level) { return 2 * RowMarkers(level); }

inline fi::GameObject* BuildDockShip(fi::Scene& scene, const std::string& name, int levels = 3) {
    fi::GameObject* ship = scene.CreateObject(name);
    for (int L = 1; L <= levels; ++L) {
        fi::GameObject* variant = CreatePart(scene, "Level_" + std::to_string(L), ship->transform(), L - 1);
        scene.CreateObject("Hull", variant->transform());
        fi::GameObject* group = CreatePart(scene, "MarkerGroup", variant->transform(), ShipLayout::kMarkerGroup);
        for (int r = 0; r < 2; ++r) {
            fi::GameObject* row = scene.CreateObject("Row_" + std::to_string(r), group->transform());
            for (int m = 0; m < RowMarkers(L); ++m)
                scene.CreateObject("L" + std::to_string(L) + "_R" + std::to_string(r) + "_M" + std::to_string(m),
                                   row->transform());
        }
    }
    ship->AddComponent<ShipController>();
    return ship;
}

// The value of a reflected field (public or private state) of a component.
template <class T>
T StateOf(const fi::Component& c, const std::string& field) {
    const fi::FieldInfo* info = c.type().FindField(field);
    if (!info) {
        ADD_FAILURE() << c.type().name << " has no reflected field " << field;
        return T{};
    }
    const fi::FieldValue v = info->get(c, 0);
    if (const T* value = std::get_if<T>(&v)) return *value;
    ADD_FAILURE() << c.type().name << "." << field << " is not of the asked type";
    return T{};
}

inline int ShownCount(const std::vector<fi::GameObject*>& markers) {
    int n = 0;
    for (fi::GameObject* m : markers) n += m->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace fi::testing
