#include "render/ContactShadows.h"

#include <cmath>

namespace fi::render {

Vector3 SunDirection(const CameraView& view) {
    return (Vector3::up() * 1.0f - view.forward * 0.35f + view.right * 0.3f).normalized();
}

bool ContactShadowOf(const Mat4& model, Vector3 sun, FlatQuad& shadow) {
    // Half the world extent of the unit cube along each axis (column-major: m[column * 4 + row]).
    auto half = [&](int row) {
        return 0.5f * (std::fabs(model.m[row]) + std::fabs(model.m[4 + row]) + std::fabs(model.m[8 + row]));
    };
    const Vector3 centre{model.m[12], model.m[13], model.m[14]};
    const float hx = half(0), hy = half(1), hz = half(2);
    const float bottom = centre.y - hy;
    if (2 * hy < kShadowMinHeight || bottom > kShadowHighestBottom || centre.y < 0) return false;

    // Away from the sun, further for taller shapes; a little wider than the footprint so it shows.
    Vector3 away{-sun.x, 0, -sun.z};
    if (away.sqrMagnitude() > 1e-8f) away = away.normalized();
    const float height = 2 * hy;
    const Vector3 c{centre.x + away.x * height * 0.18f, bottom + 0.05f, centre.z + away.z * height * 0.18f};
    // The ellipse follows the shape's own footprint axes when it stands upright (a carrier turned
    // along its route), and its box on the map otherwise (a wheel on its side).
    Vector3 ax{model.m[0] * 0.5f, 0, model.m[2] * 0.5f}, az{model.m[8] * 0.5f, 0, model.m[10] * 0.5f};
    if (ax.magnitude() < 1e-3f || az.magnitude() < 1e-3f) ax = {hx, 0, 0}, az = {0, 0, hz};
    const float pad = height * 0.08f;
    ax = ax * 1.45f + ax.normalized() * pad;
    az = az * 1.45f + az.normalized() * pad;
    shadow.corner[0] = c - ax - az;
    shadow.corner[1] = c + ax - az;
    shadow.corner[2] = c + ax + az;
    shadow.corner[3] = c - ax + az;
    shadow.color = {0.05f, 0.08f, 0.06f, kShadowAlpha};
    shadow.mode = FlatMode::SoftDot;
    return true;
}

}  // namespace fi::render
