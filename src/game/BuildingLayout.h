#pragma once
// Where a building's parts sit under its root, as the map is built: the game reads them by child
// index, and these name them.
//   root (tag "Factory" or "City")
//     0 the base
//         1 the head, which turns to face a route
//             0 the route anchor, whose children 0 and 1 are the lane markers
//             1 the touch point a finger hits, tagged like the root
#include <string>

#include "game/LayoutPath.h"

namespace BuildingLayout {

inline constexpr const char* kFactoryTag = "Factory";
inline constexpr const char* kCityTag = "City";

inline constexpr int kBase = 0;         // under the root
inline constexpr int kHead = 1;         // under the base
inline constexpr int kRouteAnchor = 0;  // under the head
inline constexpr int kTouchPoint = 1;   // under the head

inline bool IsBuildingTag(const std::string& tag) { return tag == kFactoryTag || tag == kCityTag; }

inline fi::Transform* BaseOf(fi::Transform* root) { return LayoutPath::PartAt(root, kBase); }
inline fi::Transform* HeadOf(fi::Transform* root) { return LayoutPath::PartAt(root, kBase, kHead); }
inline fi::Transform* RouteAnchorOf(fi::Transform* root) { return LayoutPath::PartAt(HeadOf(root), kRouteAnchor); }
inline fi::Transform* TouchPointOf(fi::Transform* root) { return LayoutPath::PartAt(HeadOf(root), kTouchPoint); }
// Lane marker 0 or 1 of a route anchor.
inline fi::Transform* LaneMarkerOf(fi::Transform* anchor, int lane) { return LayoutPath::PartAt(anchor, lane); }

}  // namespace BuildingLayout
