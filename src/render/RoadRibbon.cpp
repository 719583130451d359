#include "render/RoadRibbon.h"

#include <algorithm>
#include <cmath>

#include "render/LineRibbon.h"

namespace fi::render {

void AppendRoad(std::vector<FlatVertex>& out, const std::vector<Vector3>& points, float width, Color edge,
                Vector3 cameraForward) {
    if (points.size() < 2) return;
    const Vector3 lift{0, 0.03f, 0};
    AppendLineRibbon(out, points, width, edge, cameraForward);
    // Scratch points kept between frames, so drawing roads allocates nothing once they have grown.
    static thread_local std::vector<Vector3> raised;
    static thread_local std::vector<Vector3> dash(2);
    raised.assign(points.begin(), points.end());
    for (Vector3& p : raised) p = p + lift;
    Color asphalt = kAsphalt;
    asphalt.a = edge.a;
    AppendLineRibbon(out, raised, width * (1 - 2 * kRoadEdgeShare), asphalt, cameraForward);

    // The centre line: dashes laid along the road, continuing across its bends.
    Color paint{0.96f, 0.96f, 0.9f, edge.a};
    const float dashWidth = width * 0.05f;
    float along = 0;  // distance into the current dash (+) or gap (-) pattern
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = raised[i] + lift, b = raised[i + 1] + lift;
        const float length = (b - a).magnitude();
        if (length < 1e-5f) continue;
        const Vector3 dir = (b - a) * (1.0f / length);
        float t = 0;
        while (t < length) {
            const float phase = std::fmod(along, 2 * kDashLength);
            const bool inDash = phase < kDashLength;
            const float step = std::min(length - t, (inDash ? kDashLength : 2 * kDashLength) - phase);
            if (inDash && step > 1e-3f) {
                dash[0] = a + dir * t;
                dash[1] = a + dir * (t + step);
                AppendLineRibbon(out, dash, dashWidth, paint, cameraForward);
            }
            t += step;
            along += step;
        }
    }
}

}  // namespace fi::render
