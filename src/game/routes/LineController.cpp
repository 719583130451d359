/*
 * Turns two building roots into a laid-out route. CreativeNewLine looks up the markers of both
 * buildings, copies them into six waypoints, places four segment holders between neighbouring
 * waypoints, and hands each holder's carrier the whole set with its own starting target. The order
 * matters: both buildings are checked before a copy is made, holders are placed before carriers
 * centre themselves on them, and slots are switched on last. A missing building marker or carrier
 * slot logs a warning and ends the layout.
 */
#include "game/routes/LineController.h"

#include "game/BuildingLayout.h"
#include "game/cities/CityController.h"
#include "platform/core/Log.h"
#include "game/production/FactorySC.h"
#include "game/routes/LineMoverObject.h"
#include "game/routes/RouteLayout.h"

FI_DEFINE_TYPE(LineController)

void LineController::Reflect(fi::TypeBuilder<LineController>& t) {
    t.state("Pos_1", &LineController::Pos_1)
        .state("Pos_2", &LineController::Pos_2)
        .state("Pos_3", &LineController::Pos_3)
        .state("Pos_4", &LineController::Pos_4)
        .state("Pos_5", &LineController::Pos_5)
        .state("Pos_6", &LineController::Pos_6)
        .state("Transform_1", &LineController::Transform_1)
        .state("Transform_2", &LineController::Transform_2)
        .state("Transform_3", &LineController::Transform_3)
        .state("Transform_4", &LineController::Transform_4)
        .state("Otrezok_1", &LineController::Otrezok_1)
        .state("Otrezok_2", &LineController::Otrezok_2)
        .state("Otrezok_3", &LineController::Otrezok_3)
        .state("Otrezok_4", &LineController::Otrezok_4)
        .state("PogruzkaFactory", &LineController::PogruzkaFactory)
        .state("RazgruzkaFactory", &LineController::RazgruzkaFactory)
        .state("CityProdazja", &LineController::CityProdazja);
}

namespace {

// Waypoints are copied from the anchor and the two lanes; the head counts only towards
// completeness.
struct RouteEnd {
    fi::Transform* head = nullptr;
    fi::Transform* anchor = nullptr;
    fi::Transform* lane0 = nullptr;
    fi::Transform* lane1 = nullptr;
    bool complete() const { return head && anchor && lane0 && lane1; }
};

RouteEnd EndOf(fi::Transform* root) {
    RouteEnd e;
    e.head = BuildingLayout::HeadOf(root);
    e.anchor = BuildingLayout::RouteAnchorOf(root);
    e.lane0 = BuildingLayout::LaneMarkerOf(e.anchor, 0);
    e.lane1 = BuildingLayout::LaneMarkerOf(e.anchor, 1);
    return e;
}

// An independent copy made where the original sits, under the original's parent.
fi::Transform* CopyInPlace(fi::Transform* original) {
    return fi::Instantiate(original->gameObject(), original->parent())->transform();
}

// Averages x and z but takes y from the caller: (2, 5, 4) and (6, 1, 10) at height 3 give (4, 3,
// 7).
fi::Vector3 GroundMidpoint(fi::Transform* a, fi::Transform* b, float height) {
    const fi::Vector3 pa = a->position();
    const fi::Vector3 pb = b->position();
    return fi::Vector3((pa.x + pb.x) / 2.0f, height, (pa.z + pb.z) / 2.0f);
}

}  // namespace

// Waypoints 1, 2 and 5 belong to the loading building, 3, 4 and 6 to the unloading one. Carriers
// visit them in the order 5, 2, 3, 6, 4, 1 and then 5 again.
void LineController::CreativeNewLine(fi::Transform* _Transform_1, fi::Transform* _Transform_2) {
    fi::Transform* loading = _Transform_1;
    fi::Transform* unloading = _Transform_2;
    const std::string routeName = transform()->parent() ? transform()->parent()->gameObject()->name : gameObject()->name;

    PogruzkaFactory = loading->gameObject()->GetComponent<FactorySC>();
    if (unloading->gameObject()->tag == "Factory")
        RazgruzkaFactory = unloading->gameObject()->GetComponent<FactorySC>();
    else if (unloading->gameObject()->tag == "City")
        CityProdazja = unloading->gameObject()->GetComponent<CityController>();

    const RouteEnd from = EndOf(loading);
    const RouteEnd to = EndOf(unloading);
    // Checked before copying, so an incomplete building gets no stray waypoints. If both ends are
    // incomplete, the warning names only the loading one.
    if (!from.complete() || !to.complete()) {
        fi::Log::Warning("Route " + routeName + ": building " +
                         (from.complete() ? unloading : loading)->gameObject()->name +
                         " lacks its head (child 0, child 1), route anchor (head child 0) or lane markers "
                         "(anchor children 0 and 1); route not laid out");
        return;
    }

    // Copies are made under the copied object's parent, then handed to the building root so that
    // later turns of the head leave this route's waypoints where they are.
    Pos_1 = CopyInPlace(from.lane0);
    Pos_2 = CopyInPlace(from.lane1);
    Pos_3 = CopyInPlace(to.lane0);
    Pos_4 = CopyInPlace(to.lane1);
    Pos_5 = CopyInPlace(from.anchor);
    Pos_6 = CopyInPlace(to.anchor);
    Pos_1->SetParent(loading);
    Pos_2->SetParent(loading);
    Pos_3->SetParent(unloading);
    Pos_4->SetParent(unloading);
    Pos_5->SetParent(loading);
    Pos_6->SetParent(unloading);

    fi::Transform* geometry = transform();
    // Both arrays hold the addresses of members, so the loop fills the members themselves. They
    // list four entries, and kSegmentHolders must match: a larger value would leave null addresses
    // for the loop to write through.
    fi::Transform** holders[RouteLayout::kSegmentHolders] = {&Otrezok_1, &Otrezok_2, &Otrezok_3, &Otrezok_4};
    fi::Transform** slots[RouteLayout::kSegmentHolders] = {&Transform_1, &Transform_2, &Transform_3, &Transform_4};
    for (int k = 0; k < RouteLayout::kSegmentHolders; ++k) {
        *holders[k] = RouteLayout::SegmentHolderOf(geometry, k);
        *slots[k] = RouteLayout::CarrierSlotOf(*holders[k]);
        if (!*slots[k]) {
            fi::Log::Warning("Route " + routeName + ": route geometry " + gameObject()->name + " lacks segment holder " +
                             std::to_string(k) + " or its carrier slot (child 0); route not laid out");
            return;
        }
    }

    const float height = geometry->position().y;
    // Holders move before the carriers are set up, because CreativePosition centres each slot on
    // its parent.
    Otrezok_1->SetPosition(GroundMidpoint(Pos_1, Pos_2, height));
    Otrezok_2->SetPosition(GroundMidpoint(Pos_2, Pos_3, height));
    Otrezok_3->SetPosition(GroundMidpoint(Pos_3, Pos_4, height));
    Otrezok_4->SetPosition(GroundMidpoint(Pos_4, Pos_1, height));

    // Spread around the loop: one at each stop, one in the middle of each lane.
    fi::Transform* startTargets[4] = {Pos_5, Pos_3, Pos_6, Pos_1};
    // Slots 0 and 2 are moved onto the stops Pos_5 and Pos_6. Slot 1 stays midway between Pos_2
    // and Pos_3, heading for Pos_3, and slot 3 midway between Pos_4 and Pos_1, heading for Pos_1.
    for (int k = 0; k < 4; ++k) {
        LineMoverObject* carrier = (*slots[k])->gameObject()->GetComponent<LineMoverObject>();
        if (!carrier) {
            fi::Log::Warning("Route " + routeName + ": carrier slot " + (*slots[k])->gameObject()->name +
                             " carries no LineMoverObject");
            continue;
        }
        carrier->CreativePosition(Pos_1, Pos_2, Pos_3, Pos_4, startTargets[k], Pos_5, Pos_6, PogruzkaFactory,
                                  RazgruzkaFactory, CityProdazja);
    }
    // Switched on last, so a slot that starts now already has its ActivePos, without which
    // SyncEntry would keep it standing.
    for (fi::Transform** slot : slots) (*slot)->gameObject()->SetActive(true);
}
