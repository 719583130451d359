#include "platform/core/Math.h"

namespace fi {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Rotation about z, then x, then y, all about the fixed axes: q = qy * qx * qz.
    Quaternion qx = AngleAxis(ex, {1, 0, 0});
    Quaternion qy = AngleAxis(ey, {0, 1, 0});
    Quaternion qz = AngleAxis(ez, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: pick any right vector.
        r = Vector3::Cross(Vector3{0, 0, 1}, f);
        if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3{1, 0, 0}, f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    float trace = m00 + m11 + m22;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q;
}

namespace {
// The y angle in radians of q = qy * qx * qz, given the matrix entries eulerAngles() works out first:
// one function for both, so eulerY() cannot drift from eulerAngles().y.
inline float YawRadians(const Quaternion& q, float xx, float yy, float zz, float cx) {
    if (cx > 1e-6f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (xx + yy);
        return std::atan2(m02, m22);
    }
    // Gimbal lock: z is folded into y.
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m00 = 1 - 2 * (yy + zz);
    return std::atan2(-m20, m00);
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // Inverse of q = qy * qx * qz. Rotation matrix entries used below.
    float xx = x * x, yy = y * y, zz = z * z;
    float m12 = 2 * (y * z - w * x);  // row 1, col 2
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (xx + zz);
    float sx = -m12;
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    // cos(x) from the other entries of its row keeps the angle exact near a quarter turn, where
    // asin(sin x) loses most of its digits.
    float cx = std::sqrt(m10 * m10 + m11 * m11);
    float ex = std::atan2(sx, cx);
    float ey = YawRadians(*this, xx, yy, zz, cx);
    float ez = cx > 1e-6f ? std::atan2(m10, m11) : 0;  // at gimbal lock z is folded into y
    return {Mathf::Repeat360(ex * kRad2Deg), Mathf::Repeat360(ey * kRad2Deg), Mathf::Repeat360(ez * kRad2Deg)};
}

float Quaternion::eulerY() const {
    float xx = x * x, yy = y * y, zz = z * z;
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (xx + zz);
    float cx = std::sqrt(m10 * m10 + m11 * m11);
    return Mathf::Repeat360(YawRadians(*this, xx, yy, zz, cx) * kRad2Deg);
}

Quaternion Quaternion::Yaw(float degrees) {
    // Euler(0, degrees, 0) is qy * qx * qz with qx and qz turns of 0 degrees, which AngleAxis makes
    // exactly {+0, +0, +0, 1} (the sine of +0 is +0, its cosine 1): the same products on those.
    constexpr Quaternion kNoTurn{0.0f, 0.0f, 0.0f, 1.0f};
    return AngleAxis(degrees, {0, 1, 0}) * kNoTurn * kNoTurn;
}

}  // namespace fi
