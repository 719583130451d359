/*
 * Turns an object's name into the pixel where a simulated finger lands. A caller first resolves a
 * name or path to an object, then asks for a point in one of three ways: a world object projected
 * through the main camera, the plain middle of a UI rectangle, or a UI press checked for being
 * reachable. Nothing is kept between calls. Failure is a null or false result with a message in
 * the caller's string, which success leaves untouched. A null from the first step must not be
 * passed on, because the point functions dereference the object without a check.
 */
#include "platform/host/SimTouchPoints.h"

#include <algorithm>

#include "platform/physics/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/ui/UI.h"

namespace fi::SimTouchPoints {

namespace {

// A slash or bracket anywhere, or a leading '@' or '.', marks a path, so "Dot[2]" is looked up as
// a path and "Factory_1" as a plain name. Resolve turns away empty text before calling this.
bool IsPath(const std::string& s) {
    return s.find('/') != std::string::npos || s.find('[') != std::string::npos || s[0] == '@' || s[0] == '.';
}

// The first collider type present wins, in the order sphere, box, plane. Sphere and box centres
// are local offsets, so they go through the transform to follow the object's placement.
Vector3 ColliderCentre(const GameObject* obj, bool& found) {
    found = true;
    if (auto* s = obj->GetComponent<SphereCollider>()) return obj->transform()->TransformPoint(s->center);
    if (auto* b = obj->GetComponent<BoxCollider>()) return obj->transform()->TransformPoint(b->center);
    if (obj->GetComponent<PlaneCollider>()) return obj->transform()->position();
    found = false;
    return obj->transform()->position();
}

// Each step down is guarded, so a building with a shallower hierarchy gives null and WorldTouch
// keeps aiming at the root itself.
Transform* BuildingTouchPoint(const GameObject* root) {
    Transform* t = root->transform()->GetChild(0);
    t = t ? t->GetChild(1) : nullptr;
    return t ? t->GetChild(1) : nullptr;
}

}  // namespace

GameObject* Resolve(const Scene& scene, const std::string& nameOrPath, std::string& error) {
    if (nameOrPath.empty()) {
        error = "an empty object name";
        return nullptr;
    }
    if (IsPath(nameOrPath)) {
        ScenePath::Lookup found = ScenePath::Find(scene, nameOrPath);
        if (!found.object) error = "\"" + nameOrPath + "\": " + found.error;
        return found.object;
    }
    GameObject* obj = scene.Find(nameOrPath);
    if (!obj) error = "no active object named \"" + nameOrPath + "\"";
    return obj;
}

bool WorldTouch(const Scene& scene, GameObject* obj, Vector2& point, std::string& error) {
    Camera* camera = scene.physics().mainCamera();
    if (!camera) {
        error = "the scene has no active camera to see \"" + ScenePath::Of(obj) + "\" through";
        return false;
    }
    const GameObject* target = obj;
    if (obj->CompareTag("Factory") || obj->CompareTag("City"))
        if (Transform* touch = BuildingTouchPoint(obj)) target = touch->gameObject();
    bool hasCollider = false;
    Vector3 world = ColliderCentre(target, hasCollider);
    Vector3 screen = camera->WorldToScreenPoint(world);
    // Written before the bounds check, so a caller that gets false for an off-screen object still
    // has the projected point.
    point = {screen.x, screen.y};
    const Input& in = scene.input();
    // The bounds are inclusive: on a screen 1000 pixels wide, x = 0 and x = 1000 both pass.
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(in.screenWidth) ||
        screen.y > static_cast<float>(in.screenHeight)) {
        error = "\"" + ScenePath::Of(target) + "\" is off the screen, at (" + std::to_string(screen.x) + ", " +
                std::to_string(screen.y) + ")";
        return false;
    }
    return true;
}

// Unlike UIPress, this does not ask whether the element is shown, on the screen or covered.
bool UICentre(const Scene& scene, GameObject* obj, Vector2& point, std::string& error) {
    auto* rect = obj->GetComponent<UIRect>();
    if (!rect || !UI::CanvasOf(obj)) {
        error = "\"" + ScenePath::Of(obj) + "\" is not a UI element (a UIRect under a Canvas)";
        return false;
    }
    ScreenRect r = rect->ScreenRectangle();
    point = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return true;
}

namespace {
// The walk starts at the object itself, so an object counts as within itself.
bool IsWithin(const GameObject* inner, const GameObject* outer) {
    for (const Transform* t = inner->transform(); t; t = t->parent())
        if (t->gameObject() == outer) return true;
    return false;
}
}  // namespace

bool UIPress(const Scene& scene, GameObject* obj, Vector2& point, std::string& refusal) {
    auto* rect = obj->GetComponent<UIRect>();
    if (!rect || !UI::CanvasOf(obj)) {
        refusal = "\"" + ScenePath::Of(obj) + "\" is not a UI element (a UIRect under a Canvas)";
        return false;
    }
    const std::string name = "\"" + ScenePath::Of(obj) + "\"";
    if (!obj->activeInHierarchy()) {
        refusal = name + " is not shown";
        return false;
    }
    const ScreenRect r = rect->ScreenRectangle();
    const Input& in = scene.input();
    const ScreenRect screen{0, 0, static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
    const ScreenRect safe = UI::SafeArea(in);
    // Rectangles that do not meet give a negative width or height: spans 0 to 100 and 150 to 200
    // yield x0 = 150, x1 = 100 and a width of -50. Hence the tests for <= 0 below, which also
    // refuse rectangles that merely touch.
    auto overlap = [](const ScreenRect& a, const ScreenRect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return ScreenRect{x0, y0, x1 - x0, y1 - y0};
    };
    const ScreenRect onScreen = overlap(r, screen);
    if (onScreen.w <= 0 || onScreen.h <= 0) {
        refusal = name + " is off the screen";
        return false;
    }
    const ScreenRect reachable = overlap(r, safe);
    if (reachable.w <= 0 || reachable.h <= 0) {
        refusal = name + " lies outside the safe area";
        return false;
    }
    // The middle of the reachable part, not of the whole element: one spanning x 0 to 200 with a
    // safe area starting at 50 is pressed at 125, not 100.
    point = {reachable.x + reachable.w * 0.5f, reachable.y + reachable.h * 0.5f};
    // The press reaches the topmost element there; the element itself, something it holds, or a
    // panel that holds it are the element as the player sees it.
    GameObject* top = UI::HitTest(scene, point);
    if (top && !IsWithin(top, obj) && !IsWithin(obj, top)) {
        refusal = name + " is covered by \"" + ScenePath::Of(top) + "\"";
        return false;
    }
    return true;
}

}  // namespace fi::SimTouchPoints
