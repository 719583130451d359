/*
 * Turns a camera's pose and lens values into one view-projection matrix and maps world points to
 * pixels with it. Both factories fill the fields first and call Build last, because Build reads
 * them; a field changed afterwards does not reach the matrix.
 */
#include "render/CameraView.h"

#include "platform/physics/Camera.h"
#include "platform/core/GameObject.h"

namespace fi::render {

CameraView CameraView::FromCamera(const Camera& camera, int width, int height) {
    CameraView v;
    const Transform* tr = camera.transform();
    v.position = tr->position();
    v.right = tr->right();
    v.up = tr->up();
    v.forward = tr->forward();
    v.halfHeight = camera.orthographicSize;
    v.nearClip = camera.nearClipPlane;
    v.farClip = camera.farClipPlane;
    // A size of zero or less becomes 1, so the aspect division has a nonzero divisor.
    v.width = width > 0 ? width : 1;
    v.height = height > 0 ? height : 1;
    v.aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    v.Build();
    return v;
}

CameraView CameraView::Fallback(int width, int height) {
    CameraView v;
    // With the default clip range, standing 100 units back shows z from -99.7 to 1900, which
    // includes the z = 0 plane.
    v.position = {0, 0, -100};
    v.width = width > 0 ? width : 1;
    v.height = height > 0 ? height : 1;
    v.aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    v.Build();
    return v;
}

void CameraView::Build() {
    // Clip x = dot(p - position, right) / (size * aspect), y likewise with up, and z spreads
    // [near, far] in front of the camera over [-1, 1]. The camera space is left-handed like
    // clip space, so nothing is mirrored.
    float sx = halfHeight * aspect;
    float sy = halfHeight;
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    float depth = farClip - nearClip;
    if (depth == 0) depth = 1;
    Mat4 m;
    const Vector3 rows[3] = {right / sx, up / sy, forward * (2.0f / depth)};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = rows[r].x;
        m.at(r, 1) = rows[r].y;
        m.at(r, 2) = rows[r].z;
        m.at(r, 3) = -Vector3::Dot(rows[r], position);
    }
    // Distance d ends up as 2 * (d - near) / depth - 1, so near gives -1 and far gives 1.
    m.at(2, 3) -= 2.0f * nearClip / depth + 1.0f;
    viewProjection = m;
}

Vector3 CameraView::WorldToPixels(Vector3 world) const {
    Vector3 ndc = viewProjection.TransformPoint(world);
    // On a target 800 wide, x = 0.5 lands on pixel 600. The third value is in world units, not
    // clip depth, and is negative behind the camera.
    return {(ndc.x + 1) * 0.5f * static_cast<float>(width), (ndc.y + 1) * 0.5f * static_cast<float>(height),
            Vector3::Dot(world - position, forward)};
}

}  // namespace fi::render
