/*
 * Intersects rays with spheres, boxes and flat rectangles. The sphere is solved in world space,
 * while the box and the plane move the ray into their own local space, where they are
 * axis-aligned, and scale the distance back afterwards. Each reports a world distance along the
 * unit direction, and writes distance and normal only on a hit.
 */
#include "platform/physics/Physics.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fi {

FI_DEFINE_TYPE(SphereCollider)
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}
FI_DEFINE_TYPE(BoxCollider)
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}
FI_DEFINE_TYPE(PlaneCollider)
void PlaneCollider::Reflect(TypeBuilder<PlaneCollider>& t) { t.field("size", &PlaneCollider::size); }

namespace {
// The ray in the collider's local space (scale included), with the factor that turns local
// distances back into world distances.
struct LocalRay {
    Ray ray;
    float scaleBack;
};

// One world unit along the ray is measured in local space. For an object scaled by 2 that step has
// length 0.5, so scaleBack is 2 and a local distance of 3 means 6 in the world.
LocalRay ToLocal(const Transform* tr, const Ray& world) {
    Vector3 o = tr->InverseTransformPoint(world.origin);
    Vector3 p = tr->InverseTransformPoint(world.origin + world.direction.normalized());
    Vector3 d = p - o;
    float len = d.magnitude();
    // A ray without length has no direction to normalise; the factor 0 tells the callers to report
    // a miss.
    if (len <= 0) return {{o, Vector3{0, 0, 1}}, 0};
    return {{o, d / len}, 1.0f / len};
}
}  // namespace

bool SphereCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    const Transform* tr = transform();
    Vector3 s = tr->lossyScale();
    // The largest axis scale is used, so the shape stays a sphere: radius 0.5 under scale (1, -3,
    // 2) becomes 1.5.
    float scale = std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
    Vector3 c = tr->TransformPoint(center);
    float r = radius * scale;
    Vector3 d = ray.direction.normalized();
    Vector3 oc = ray.origin - c;
    float b = Vector3::Dot(oc, d);
    float cc = Vector3::Dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float sq = std::sqrt(disc);
    // The nearer root is the entry point: 5 units from the centre of a sphere of radius 1, b = -5
    // and disc = 1, giving t = 4. A negative root lies behind the origin, so a ray starting inside
    // takes the exit instead.
    float t = -b - sq;
    if (t < 0) t = -b + sq;
    if (t < 0) return false;
    distance = t;
    normal = (ray.origin + d * t - c).normalized();
    return true;
}

bool BoxCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    LocalRay lr = ToLocal(transform(), ray);
    if (lr.scaleBack == 0) return false;
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    // tmin is the latest entry into the three pairs of faces and tmax the earliest exit; the ray
    // misses once entry comes after exit.
    float tmin = -1e30f, tmax = 1e30f;
    int axisHit = 0;
    const float o[3] = {lr.ray.origin.x, lr.ray.origin.y, lr.ray.origin.z};
    const float d[3] = {lr.ray.direction.x, lr.ray.direction.y, lr.ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to these faces never crosses them, so it must already lie between them;
        // skipping the axis also avoids dividing by zero.
        if (std::fabs(d[a]) < 1e-12f) {
            if (o[a] < l[a] || o[a] > h[a]) return false;
            continue;
        }
        float t1 = (l[a] - o[a]) / d[a], t2 = (h[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) { tmin = t1; axisHit = a; }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    float t = tmin >= 0 ? tmin : tmax;
    if (t < 0) return false;
    distance = t * lr.scaleBack;
    // A ray moving towards +x enters through the low x face, so the normal is -x, against the ray.
    Vector3 n{0, 0, 0};
    (axisHit == 0 ? n.x : axisHit == 1 ? n.y : n.z) = d[axisHit] > 0 ? -1.0f : 1.0f;
    normal = (transform()->rotation() * n).normalized();
    return true;
}

bool PlaneCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    LocalRay lr = ToLocal(transform(), ray);
    if (lr.scaleBack == 0 || std::fabs(lr.ray.direction.y) < 1e-12f) return false;
    // Where local y reaches 0: from y = 4 with direction y = -0.5, t is 8.
    float t = -lr.ray.origin.y / lr.ray.direction.y;
    if (t < 0) return false;
    Vector3 p = lr.ray.GetPoint(t);
    // The second component of size spans local z, and size 10 reaches 5 either way.
    if (std::fabs(p.x) > size.x * 0.5f || std::fabs(p.z) > size.y * 0.5f) return false;
    distance = t * lr.scaleBack;
    normal = transform()->up() * (lr.ray.direction.y > 0 ? -1.0f : 1.0f);
    return true;
}

namespace Physics {
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    return Scene::current()->physics().Raycast(ray, hit, maxDistance);
}
}  // namespace Physics

}  // namespace fi
