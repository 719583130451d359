#pragma once
// The vertex of everything drawn flat: lines, particles, text and screen UI. `mode` picks how the
// fragment is coloured (FlatMode); `w`, `h` and `radius` give rounded shapes their size in pixels.
#include <vector>

#include "platform/core/Math.h"

namespace fi::render {

enum class FlatMode { Solid = 0, Glyph = 1, RoundRect = 2, Ellipse = 3, SoftDot = 4 };

struct FlatVertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float mode = 0, w = 0, h = 0, radius = 0;
};

struct FlatQuad {
    Vector3 corner[4];  // bottom left, bottom right, top right, top left
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color color;
    FlatMode mode = FlatMode::Solid;
    float w = 0, h = 0, radius = 0;
};

// Appends a quad as two triangles.
void AppendQuad(std::vector<FlatVertex>& out, const FlatQuad& q);
void AppendTriangle(std::vector<FlatVertex>& out, Vector3 a, Vector3 b, Vector3 c, Color color);

}  // namespace fi::render
