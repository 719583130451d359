#include "render/SymbolShapes.h"

#include <cmath>

namespace fi::render {

std::vector<Vector2> SymbolOutline(const std::string& sprite) {
    if (sprite == "triangle") return {{-0.5f, -0.43f}, {0.5f, -0.43f}, {0.0f, 0.5f}};
    if (sprite == "diamond") return {{0.0f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {-0.5f, 0.0f}};
    if (sprite == "square") return {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}};
    if (sprite == "hexagon") {
        std::vector<Vector2> out;
        for (int i = 0; i < 6; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 6.0f;
            out.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
        }
        return out;
    }
    return {};
}

}  // namespace fi::render
