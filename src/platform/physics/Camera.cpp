/*
 * Converts between screen pixels and world space for a camera without perspective. Both directions
 * pass through view coordinates that run from -1 to 1 across the screen, scaled by the half height
 * and the aspect ratio, and both read the screen size from the scene's input at each call.
 */
#include "platform/physics/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fi {

FI_DEFINE_TYPE(Camera)
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor);
}

float Camera::aspect() const {
    const Input& in = scene()->input();
    return in.screenHeight > 0 ? static_cast<float>(in.screenWidth) / static_cast<float>(in.screenHeight) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vector3 sp) const {
    const Input& in = scene()->input();
    const Transform* tr = transform();
    // Pixel 750 of 1000 becomes 0.5, halfway from the centre to the right edge. A screen dimension
    // of zero falls back to the centre.
    float nx = in.screenWidth > 0 ? sp.x / static_cast<float>(in.screenWidth) * 2 - 1 : 0;
    float ny = in.screenHeight > 0 ? sp.y / static_cast<float>(in.screenHeight) * 2 - 1 : 0;
    Vector3 origin = tr->position() + tr->right() * (nx * orthographicSize * aspect()) +
                     tr->up() * (ny * orthographicSize) + tr->forward() * nearClipPlane;
    return {origin, tr->forward()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Input& in = scene()->input();
    const Transform* tr = transform();
    Vector3 rel = world - tr->position();
    float x = Vector3::Dot(rel, tr->right()) / (orthographicSize * aspect());
    float y = Vector3::Dot(rel, tr->up()) / orthographicSize;
    float z = Vector3::Dot(rel, tr->forward());
    // Undoes the mapping above: with a half height of 5, a point 5 units up gives y = 1, the top
    // edge.
    return {(x + 1) * 0.5f * static_cast<float>(in.screenWidth), (y + 1) * 0.5f * static_cast<float>(in.screenHeight), z};
}

Camera* Camera::main() { return Scene::current() ? Scene::current()->physics().mainCamera() : nullptr; }

}  // namespace fi
