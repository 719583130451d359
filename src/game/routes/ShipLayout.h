#pragma once
// Where a dock ship's parts sit:
//   ship (ShipController)
//     L-1 the level variant of ship level L
//         1 the marker group, whose children each hold a row of stock markers
// and the two points a ship takes from around a position P: children 0 and 1 of
// (P's parent → its child 1 → that child's child 0).
#include "game/LayoutPath.h"

namespace ShipLayout {

inline constexpr int kMarkerGroup = 1;   // under a level variant
inline constexpr int kPointsSide = 1;    // under the parent of a position
inline constexpr int kPointsHolder = 0;  // under that side; its children 0 and 1 are the points

inline fi::Transform* LevelVariantOf(fi::Transform* ship, int level) { return LayoutPath::PartAt(ship, level - 1); }
inline fi::Transform* MarkerGroupOf(fi::Transform* variant) { return LayoutPath::PartAt(variant, kMarkerGroup); }
// Point 0 or 1 around a position.
inline fi::Transform* PointAround(fi::Transform* pos, int point) {
    return LayoutPath::PartAt(pos ? pos->parent() : nullptr, kPointsSide, kPointsHolder, point);
}

}  // namespace ShipLayout
