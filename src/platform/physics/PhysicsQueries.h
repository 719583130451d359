#pragma once
// What the scene's colliders and cameras answer: the nearest collider along a ray, the main camera.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace fi {

class Camera;
class Collider;
class Component;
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
    // `objects` is the scene's list of every object it owns, in creation order (empty places where
    // freed objects stood).
    explicit PhysicsQueries(const std::vector<std::unique_ptr<GameObject>>& objects) : objects_(objects) {}
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    // The nearest hit among enabled colliders of active objects; on a tie the older object wins.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f) const;
    // A collider or camera was added to an older object: the lists of colliders and cameras
    // are made again when next needed. Moves and switching objects on and off leave them as they are.
    void CollidersChanged() { known_ = false; }
    // Objects with colliders or cameras were destroyed: they leave the lists, the rest keep their order.
    void ForgetDestroyed();
    // A collider or camera (any other component is ignored) on an object newer than every object
    // that has one: it joins the end of its list, which keeps creation order.
    void AddedToNewestObject(Component* c);
    // The camera tagged "MainCamera", else the first active camera.
    Camera* mainCamera() const;

private:
    // Every collider of the scene's objects, in object creation order, so a ray tests colliders
    // rather than every component of every object.
    const std::vector<Collider*>& colliders() const;
    // Every camera, in object creation order.
    const std::vector<Camera*>& cameras() const;
    void Collect() const;

    const std::vector<std::unique_ptr<GameObject>>& objects_;
    mutable std::vector<Collider*> colliders_;
    mutable std::vector<Camera*> cameras_;
    mutable bool known_ = false;
};

}  // namespace fi
