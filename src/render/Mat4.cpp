/*
 * Builds and applies the 4x4 transforms that place shapes and map screen pixels to clip space. A
 * product applies its right-hand matrix first, so view-projection times model takes a local point
 * to clip space.
 */
#include "render/Mat4.h"

namespace fi::render {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vector3 Mat4::TransformPoint(Vector3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A zero w has no finite image, so the undivided coordinates come back.
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

Mat4 Mat4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The columns are the images of the scaled unit axes; the bottom row stays 0, 0, 0, 1 from the
    // identity default.
    Vector3 ax = rotation * Vector3{scale.x, 0, 0};
    Vector3 ay = rotation * Vector3{0, scale.y, 0};
    Vector3 az = rotation * Vector3{0, 0, scale.z};
    Mat4 r;
    r.at(0, 0) = ax.x, r.at(1, 0) = ax.y, r.at(2, 0) = ax.z;
    r.at(0, 1) = ay.x, r.at(1, 1) = ay.y, r.at(2, 1) = ay.z;
    r.at(0, 2) = az.x, r.at(1, 2) = az.y, r.at(2, 2) = az.z;
    r.at(0, 3) = position.x, r.at(1, 3) = position.y, r.at(2, 3) = position.z;
    return r;
}

Mat4 Mat4::ScreenPixels(float width, float height) {
    Mat4 r;
    // With width 800, x 400 gives 400 * 2 / 800 - 1 = 0, the centre. A size of zero or less scales
    // by 1 instead of dividing.
    r.at(0, 0) = width > 0 ? 2.0f / width : 1;
    r.at(1, 1) = height > 0 ? 2.0f / height : 1;
    r.at(2, 2) = -1;
    r.at(0, 3) = -1;
    r.at(1, 3) = -1;
    return r;
}

}  // namespace fi::render
