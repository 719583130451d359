/*
 * Expands quads and triangles into a plain triangle list, with whole vertices repeated instead of
 * indexed, appended after what the list already holds.
 */
#include "render/FlatVertex.h"

namespace fi::render {

void AppendQuad(std::vector<FlatVertex>& out, const FlatQuad& q) {
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    // Both halves share corners 0 and 2, so a quad adds six vertices.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        FlatVertex v;
        v.x = q.corner[k].x, v.y = q.corner[k].y, v.z = q.corner[k].z;
        v.u = us[k], v.v = vs[k];
        v.r = q.color.r, v.g = q.color.g, v.b = q.color.b, v.a = q.color.a;
        v.mode = static_cast<float>(q.mode), v.w = q.w, v.h = q.h, v.radius = q.radius;
        out.push_back(v);
    }
}

void AppendTriangle(std::vector<FlatVertex>& out, Vector3 a, Vector3 b, Vector3 c, Color color) {
    for (Vector3 p : {a, b, c}) {
        FlatVertex v;
        v.x = p.x, v.y = p.y, v.z = p.z;
        // Texture coordinates and mode keep their zero defaults, and mode 0 is FlatMode::Solid.
        v.r = color.r, v.g = color.g, v.b = color.b, v.a = color.a;
        out.push_back(v);
    }
}

}  // namespace fi::render
