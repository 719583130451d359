#pragma once
// Where the headless runner touches the screen for a named object: a building's touch point or an
// object's collider, seen through the main camera; a UI element's rectangle centre.
#include <string>

#include "platform/core/Math.h"

namespace fi {

class GameObject;
class Scene;

namespace SimTouchPoints {

/// A path ("Map/Factory_1", "Map/Dot[2]") or a plain name (the first active object of that name).
GameObject* Resolve(const Scene& scene, const std::string& nameOrPath, std::string& error);

/// The screen point a finger would press to touch `obj`: for a building root (tagged "Factory" or
/// "City") its touch point, child 0 / child 1 / child 1; otherwise its collider's centre, else its
/// position; through the main camera. False with `error` when there is no camera or the point is
/// off the screen.
bool WorldTouch(const Scene& scene, GameObject* obj, Vector2& point, std::string& error);

/// The centre of a UI element's screen rectangle.
bool UICentre(const Scene& scene, GameObject* obj, Vector2& point, std::string& error);

/// Where a player's finger presses a UI element: the centre of the part of it that lies inside the
/// screen's safe area. False, with the reason naming the element, where no player could press it:
/// it is not shown, it lies off the screen or outside the safe area, or another element covers
/// that point (the one that would take the press is named).
bool UIPress(const Scene& scene, GameObject* obj, Vector2& point, std::string& refusal);

}  // namespace SimTouchPoints
}  // namespace fi
