#pragma once
// Colliders that pointer rays hit. Each takes its object's world placement (rotation and scale).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace fi {

class Collider : public Component {
public:
    bool enabled = true;
    template <class T>
    static void ReflectBase(TypeBuilder<T>& t) { t.field("enabled", &Collider::enabled); }
    // Distance along the ray to the first hit in front of its origin, if any.
    virtual bool Intersect(const Ray& ray, float& distance, Vector3& normal) const = 0;
};

class SphereCollider : public Collider {
    FI_TYPE(SphereCollider)
public:
    Vector3 center;
    float radius = 0.5f;
    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;
};

class BoxCollider : public Collider {
    FI_TYPE(BoxCollider)
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;
};

// A flat rectangle in the object's local x-z plane, facing +y (like a ground plane), hit from both sides.
class PlaneCollider : public Collider {
    FI_TYPE(PlaneCollider)
public:
    Vector2 size{10, 10};
    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;
};

namespace Physics {
// The nearest hit on the current scene.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f);
}  // namespace Physics

}  // namespace fi
