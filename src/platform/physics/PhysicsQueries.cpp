#include "platform/physics/PhysicsQueries.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"

namespace fi {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

bool PhysicsQueries::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Distances are measured along the unit direction, whatever length the caller's direction has.
    const Vector3 unit = ray.direction.normalized();
    if (unit.sqrMagnitude() == 0) {
        hit = RaycastHit{};
        return false;
    }
    bool found = false;
    hit = RaycastHit{};
    hit.distance = maxDistance;
    for (auto& obj : objects_) {
        if (!obj->activeInHierarchy()) continue;
        for (auto& c : obj->components()) {
            auto* col = dynamic_cast<Collider*>(c.get());
            if (!col || !col->enabled) continue;
            float d;
            Vector3 n;
            if (col->Intersect(ray, d, n) && d <= hit.distance) {
                if (found && d == hit.distance) continue;  // the earlier object keeps a tie
                found = true;
                hit.collider = col;
                hit.distance = d;
                hit.normal = n;
                hit.point = ray.origin + unit * d;
            }
        }
    }
    if (!found) hit.distance = 0;
    return found;
}

Camera* PhysicsQueries::mainCamera() const {
    Camera* first = nullptr;
    for (auto& obj : objects_) {
        if (!obj->activeInHierarchy()) continue;
        if (auto* cam = obj->GetComponent<Camera>()) {
            if (obj->tag == "MainCamera") return cam;
            if (!first) first = cam;
        }
    }
    return first;
}

}  // namespace fi
