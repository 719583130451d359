// The goods' flat symbols and 3D shapes differ in outline, so two kinds are told apart by shape alone,
// whatever colours the viewer sees: every pair of symbols is compared as the pixels it covers.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "game/goods/GoodsLook.h"
#include "render/ShapeMesh.h"
#include "render/SymbolShapes.h"

namespace fi::testing {
namespace {

constexpr int kSide = 64;

// The pixels of a 64 x 64 square that a symbol covers, as the screen draws it ("circle" is an ellipse
// filling the square; the others are polygons).
std::vector<bool> Mask(const std::string& symbol) {
    std::vector<bool> mask(kSide * kSide, false);
    const std::span<const fi::Vector2> outline = fi::render::SymbolOutline(symbol);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const fi::Vector2 p{(x + 0.5f) / kSide - 0.5f, (y + 0.5f) / kSide - 0.5f};
            bool inside;
            if (symbol == "circle") {
                inside = p.x * p.x + p.y * p.y <= 0.25f;
            } else {
                inside = !outline.empty();
                for (size_t i = 0; i < outline.size(); ++i) {
                    const fi::Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
                    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) inside = false;
                }
            }
            mask[y * kSide + x] = inside;
        }
    return mask;
}

TEST(GoodsSymbols, EachKindsSymbolIsDrawnAndCoversASizeableArea) {
    for (const GoodsLook& look : GoodsLooks()) {
        const std::string symbol(look.symbol);
        if (symbol != "circle") {
            EXPECT_FALSE(fi::render::SymbolOutline(symbol).empty()) << symbol;
        }
        int covered = 0;
        for (bool b : Mask(symbol)) covered += b;
        EXPECT_GT(covered, kSide * kSide / 3) << symbol << " is too small to read";
    }
}

TEST(GoodsSymbols, EveryPairOfKindsDiffersInOutline) {
    const auto& looks = GoodsLooks();
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) {
            const std::vector<bool> a = Mask(std::string(looks[i].symbol)), b = Mask(std::string(looks[j].symbol));
            int both = 0, either = 0;
            for (int k = 0; k < kSide * kSide; ++k) {
                both += a[k] && b[k];
                either += a[k] || b[k];
            }
            // Shapes that share less than 85% of their pixels read as different at a glance.
            EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.85f)
                << looks[i].symbol << " and " << looks[j].symbol;
        }
}

TEST(GoodsSymbols, EveryKindsMeshShapeIsOneTheRendererDraws) {
    for (const GoodsLook& look : GoodsLooks()) {
        fi::render::Shape shape;
        ASSERT_TRUE(fi::render::ShapeFromName(std::string(look.meshShape), shape)) << look.meshShape;
        EXPECT_FALSE(fi::render::BuildShapeMesh(shape).indices.empty()) << look.meshShape;
    }
}

}  // namespace
}  // namespace fi::testing
