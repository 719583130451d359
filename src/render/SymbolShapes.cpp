/*
 * Looks up the outline of a named symbol among constant point lists. The returned span refers to
 * these static arrays and owns nothing, so callers can hold it without copying.
 */
#include "render/SymbolShapes.h"

#include <array>
#include <cmath>

namespace fi::render {

namespace {

// Starts at (0.5, 0) and steps by 60 degrees, so the shape is 1 wide but only about 0.87 high.
std::array<Vector2, 6> HexagonOutline() {
    std::array<Vector2, 6> out{};
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 6.0f;
        out[static_cast<size_t>(i)] = {0.5f * std::cos(a), 0.5f * std::sin(a)};
    }
    return out;
}

const std::array<Vector2, 3> kTriangle{{{-0.5f, -0.43f}, {0.5f, -0.43f}, {0.0f, 0.5f}}};
const std::array<Vector2, 4> kDiamond{{{0.0f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {-0.5f, 0.0f}}};
const std::array<Vector2, 4> kSquare{{{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}}};
const std::array<Vector2, 6> kHexagon = HexagonOutline();

}  // namespace

std::span<const Vector2> SymbolOutline(const std::string& sprite) {
    if (sprite == "triangle") return kTriangle;
    if (sprite == "diamond") return kDiamond;
    if (sprite == "square") return kSquare;
    if (sprite == "hexagon") return kHexagon;
    // AppendImage takes the empty span as its cue to draw a plain rectangle.
    return {};
}

}  // namespace fi::render
