#pragma once
// A 4x4 matrix in column-major order, as GLSL reads it.
#include "platform/core/Math.h"

namespace fi::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    // The point (w = 1) after this matrix and the perspective divide.
    Vector3 TransformPoint(Vector3 p) const;

    static Mat4 Identity() { return {}; }
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Pixels to clip space: (0,0) bottom left, (width,height) top right.
    static Mat4 ScreenPixels(float width, float height);
};

}  // namespace fi::render
