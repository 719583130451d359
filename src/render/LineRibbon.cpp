#include "render/LineRibbon.h"

#include <cmath>

namespace fi::render {

namespace {

// The sideways unit vector of a segment running along `dir`.
Vector3 SideOf(Vector3 dir, Vector3 cameraForward) {
    Vector3 flat = Vector3::Cross(Vector3::up(), dir);
    // Mostly vertical segments have no horizontal side: face the camera.
    if (flat.magnitude() < 0.3f * dir.magnitude()) flat = Vector3::Cross(cameraForward, dir);
    return flat.normalized();
}

}  // namespace

void AppendLineRibbon(std::vector<FlatVertex>& out, const std::vector<Vector3>& points, float width, Color color,
                      Vector3 cameraForward) {
    // Scratch kept between calls: every route, road and dash of every frame comes here.
    static thread_local std::vector<Vector3> pts;
    static thread_local std::vector<Vector3> sides;
    // Drop repeated points: they have no direction.
    pts.clear();
    for (Vector3 p : points)
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-10f) pts.push_back(p);
    if (pts.size() < 2) return;

    const float half = width * 0.5f;
    sides.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector3 in = i > 0 ? (pts[i] - pts[i - 1]).normalized() : Vector3{};
        Vector3 outDir = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).normalized() : Vector3{};
        Vector3 sIn = i > 0 ? SideOf(in, cameraForward) : Vector3{};
        Vector3 sOut = i + 1 < pts.size() ? SideOf(outDir, cameraForward) : Vector3{};
        Vector3 s = (sIn + sOut).normalized();
        if (s.sqrMagnitude() == 0) s = i > 0 ? sIn : sOut;
        // Keep the band's width through a bend (a mitre), but never spike on a sharp turn.
        float cosHalf = Vector3::Dot(s, i > 0 ? sIn : sOut);
        float scale = cosHalf > 0.5f ? 1.0f / cosHalf : 2.0f;
        sides[i] = s * (half * scale);
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        FlatQuad q;
        q.corner[0] = pts[i] - sides[i];
        q.corner[1] = pts[i] + sides[i];
        q.corner[2] = pts[i + 1] + sides[i + 1];
        q.corner[3] = pts[i + 1] - sides[i + 1];
        q.color = color;
        AppendQuad(out, q);
    }
}

}  // namespace fi::render
