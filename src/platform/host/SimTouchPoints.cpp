#include "platform/host/SimTouchPoints.h"

#include "platform/physics/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/ui/UI.h"

namespace fi::SimTouchPoints {

namespace {

bool IsPath(const std::string& s) {
    return s.find('/') != std::string::npos || s.find('[') != std::string::npos || s[0] == '@' || s[0] == '.';
}

Vector3 ColliderCentre(const GameObject* obj, bool& found) {
    found = true;
    if (auto* s = obj->GetComponent<SphereCollider>()) return obj->transform()->TransformPoint(s->center);
    if (auto* b = obj->GetComponent<BoxCollider>()) return obj->transform()->TransformPoint(b->center);
    if (obj->GetComponent<PlaneCollider>()) return obj->transform()->position();
    found = false;
    return obj->transform()->position();
}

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
    point = {screen.x, screen.y};
    const Input& in = scene.input();
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(in.screenWidth) ||
        screen.y > static_cast<float>(in.screenHeight)) {
        error = "\"" + ScenePath::Of(target) + "\" is off the screen, at (" + std::to_string(screen.x) + ", " +
                std::to_string(screen.y) + ")";
        return false;
    }
    return true;
}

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

}  // namespace fi::SimTouchPoints
