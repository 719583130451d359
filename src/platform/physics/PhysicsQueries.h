#pragma once
// What the scene's colliders and cameras answer: the nearest collider along a ray, the main camera.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace fi {

class Camera;
class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Transform* transform() const;
    GameObject* gameObject() const;
};

class PhysicsQueries {
public:
    // `objects` is the scene's list of every object it owns, in creation order.
    explicit PhysicsQueries(const std::vector<std::unique_ptr<GameObject>>& objects) : objects_(objects) {}
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    // The nearest hit among enabled colliders of active objects; on a tie the older object wins.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f) const;
    // The camera tagged "MainCamera", else the first active camera.
    Camera* mainCamera() const;

private:
    const std::vector<std::unique_ptr<GameObject>>& objects_;
};

}  // namespace fi
