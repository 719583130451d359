#pragma once
// Where a route's parts sit under the route object (a copy of the dragging building's drag line):
//   route object (the drawn line)
//     0 the route geometry, with the LineController; inactive until the route is laid out
//         0..3 the segment holders Otrezok_1 to Otrezok_4
//             0 the carrier slot Transform_k, with a LineMoverObject
//                 0 the cargo model, the slot's only child once the loading factory has placed it
// The loading factory moves holder 1 to place 2 before it fills slots in child order, so that the
// slots fill at the loading point, the unloading point, then the two lanes.
#include "game/LayoutPath.h"

namespace RouteLayout {

inline constexpr int kGeometry = 0;       // under the route object
inline constexpr int kSegmentHolders = 4;  // under the route geometry, children 0 to 3
inline constexpr int kCarrierSlot = 0;    // under a segment holder
inline constexpr int kCargoModel = 0;     // under a carrier slot
// The reordering the loading factory makes: the holder at this place moves to the next one.
inline constexpr int kHolderMovedForFilling = 1;
inline constexpr int kPlaceOfMovedHolder = 2;

inline fi::Transform* GeometryOf(fi::Transform* route) { return LayoutPath::PartAt(route, kGeometry); }
// Segment holder k (0 to 3) in the geometry's current child order.
inline fi::Transform* SegmentHolderOf(fi::Transform* geometry, int k) { return LayoutPath::PartAt(geometry, k); }
inline fi::Transform* CarrierSlotOf(fi::Transform* holder) { return LayoutPath::PartAt(holder, kCarrierSlot); }
inline fi::Transform* CarrierSlotOf(fi::Transform* geometry, int k) {
    return CarrierSlotOf(SegmentHolderOf(geometry, k));
}
inline fi::Transform* CargoModelOf(fi::Transform* slot) { return LayoutPath::PartAt(slot, kCargoModel); }
// Whether the slot holds its cargo model, read from the slot's own transform without reaching the model.
inline bool HoldsCargoModel(const fi::Transform* slot) { return slot->childCount() > kCargoModel; }

// Puts the holders in filling order; false when the geometry has no holder to move.
inline bool OrderHoldersForFilling(fi::Transform* geometry) {
    fi::Transform* moved = SegmentHolderOf(geometry, kHolderMovedForFilling);
    if (!moved) return false;
    moved->SetSiblingIndex(kPlaceOfMovedHolder);
    return true;
}

}  // namespace RouteLayout
