/*
 * Answers ray and main camera queries from cached lists of the scene's colliders and cameras. The
 * lists are built on the first query after being marked unknown, then kept current by small edits
 * as objects come and go. Their creation order matters, since it settles ties between hits and the
 * choice among untagged cameras. They hold plain pointers and own nothing.
 */
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>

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
    // This doubles as the shrinking limit: it starts at maxDistance and drops to each nearer hit.
    // A hit exactly at maxDistance still counts.
    hit.distance = maxDistance;
    for (Collider* col : colliders()) {
        if (!col->enabled || !col->gameObject()->activeInHierarchy()) continue;
        float d;
        Vector3 n;
        if (!col->Intersect(ray, d, n) || d > hit.distance) continue;
        if (found && d == hit.distance) continue;  // the earlier object keeps a tie
        found = true;
        hit.collider = col;
        hit.distance = d;
        hit.normal = n;
        hit.point = ray.origin + unit * d;
    }
    // On a miss the limit must not be left behind as if it were a measured distance.
    if (!found) hit.distance = 0;
    return found;
}

// Const because queries trigger it; the lists and the flag are mutable for that reason.
void PhysicsQueries::Collect() const {
    colliders_.clear();
    cameras_.clear();
    for (auto& obj : objects_) {
        if (!obj) continue;  // freed, its place not closed up yet
        for (auto& c : obj->components()) {
            if (auto* col = dynamic_cast<Collider*>(c.get())) colliders_.push_back(col);
            else if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.push_back(cam);
        }
    }
    known_ = true;
}

void PhysicsQueries::AddedToNewestObject(Component* c) {
    if (!known_) return;  // collected in full when next needed
    if (auto* col = dynamic_cast<Collider*>(c)) colliders_.push_back(col);
    else if (auto* cam = dynamic_cast<Camera*>(c)) cameras_.push_back(cam);
}

void PhysicsQueries::ForgetDestroyed() {
    if (!known_) return;
    // Reads the object behind each pointer, so destroyed objects must not be freed until this has
    // run.
    auto gone = [](const Component* c) { return c->gameObject()->isDestroyed(); };
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), gone), colliders_.end());
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), gone), cameras_.end());
}

const std::vector<Collider*>& PhysicsQueries::colliders() const {
    if (!known_) Collect();
    return colliders_;
}

const std::vector<Camera*>& PhysicsQueries::cameras() const {
    if (!known_) Collect();
    return cameras_;
}

Camera* PhysicsQueries::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* cam : cameras()) {
        GameObject* obj = cam->gameObject();
        // An object's first camera only, the one GetComponent gives.
        if (!obj->activeInHierarchy() || obj->GetComponent<Camera>() != cam) continue;
        // A tagged camera ends the search at once, even if an untagged one came earlier; otherwise
        // the earliest active camera is returned, or null when there is none.
        if (obj->tag == "MainCamera") return cam;
        if (!first) first = cam;
    }
    return first;
}

}  // namespace fi
