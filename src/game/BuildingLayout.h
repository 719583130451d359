#pragma once
// Where a building's parts sit under its root, as the map is built: the game reads them by child
// index, and these name them.
//   root (tag "Factory" or "City")
//     0 the base
//         1 the head, which turns to face a route
//             0 the route anchor, whose children 0 and 1 are the lane markers
//             1 the touch point a finger hits, tagged like the root
#include <string>

#include "platform/core/Transform.h"

namespace BuildingLayout {

inline constexpr const char* kFactoryTag = "Factory";
inline constexpr const char* kCityTag = "City";

inline bool IsBuildingTag(const std::string& tag) { return tag == kFactoryTag || tag == kCityTag; }

inline fi::Transform* HeadOf(fi::Transform* root) {
    fi::Transform* base = root ? root->GetChild(0) : nullptr;
    return base ? base->GetChild(1) : nullptr;
}
inline fi::Transform* RouteAnchorOf(fi::Transform* root) {
    fi::Transform* head = HeadOf(root);
    return head ? head->GetChild(0) : nullptr;
}
inline fi::Transform* TouchPointOf(fi::Transform* root) {
    fi::Transform* head = HeadOf(root);
    return head ? head->GetChild(1) : nullptr;
}

}  // namespace BuildingLayout
