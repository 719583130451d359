// Goods kinds are told apart without relying on colour vision: each kind has its own shape, and the
// colour-blind palette keeps every pair of kinds apart under simulated deuteranopia, protanopia and
// tritanopia (Machado, Oliveira and Fernandes 2009, full severity, in linear RGB).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/goods/GoodsLook.h"

namespace fi::testing {
namespace {

using Matrix = float[3][3];

struct Deficiency {
    const char* name;
    Matrix m;
};

const Deficiency kDeficiencies[] = {
    {"deuteranopia", {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}},
    {"protanopia", {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}},
    {"tritanopia", {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}},
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

struct Lab {
    float l, a, b;
};

// What a viewer with the deficiency sees, as CIELAB (D65).
Lab Seen(const fi::Color& c, const Matrix& m) {
    const float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float rgb[3];
    for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0f, 1.0f);
    const float x = (0.4124f * rgb[0] + 0.3576f * rgb[1] + 0.1805f * rgb[2]) / 0.95047f;
    const float y = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
    const float z = (0.0193f * rgb[0] + 0.1192f * rgb[1] + 0.9505f * rgb[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float Distance(Lab p, Lab q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

// Two colours this far apart in CIELAB are told apart at a glance, also on a small marker.
constexpr float kClearlyApart = 30.0f;

TEST(GoodsLook, EveryPairOfKindsStaysApartInTheColourBlindPaletteUnderEachSimulation) {
    const auto& looks = GoodsLooks();
    for (const Deficiency& d : kDeficiencies)
        for (size_t i = 0; i < looks.size(); ++i)
            for (size_t j = i + 1; j < looks.size(); ++j) {
                const float apart = Distance(Seen(looks[i].strong, d.m), Seen(looks[j].strong, d.m));
                EXPECT_GE(apart, kClearlyApart) << d.name << ": " << looks[i].kind << " and " << looks[j].kind;
            }
}

// The usual palette is the one the trouble came from: red and green turn the same olive for a
// deuteranope. The simulation must see that, or the test above proves nothing.
TEST(GoodsLook, TheSimulationSeesTheUsualRedAndGreenMeltTogether) {
    const GoodsLook* red = FindGoodsLook("Red");
    const GoodsLook* green = FindGoodsLook("Green");
    ASSERT_TRUE(red && green);
    EXPECT_LT(Distance(Seen(red->usual, kDeficiencies[0].m), Seen(green->usual, kDeficiencies[0].m)), kClearlyApart);
}

TEST(GoodsLook, EveryKindHasAShapeAndASymbolOfItsOwn) {
    std::set<std::string> shapes, symbols, cargo;
    for (const GoodsLook& look : GoodsLooks()) {
        shapes.insert(std::string(look.meshShape));
        symbols.insert(std::string(look.symbol));
        cargo.insert(std::string(look.cargoName));
        EXPECT_EQ(look.cargoName, "Ship_" + std::string(look.kind) + "(Clone)");
    }
    EXPECT_EQ(shapes.size(), GoodsLooks().size());
    EXPECT_EQ(symbols.size(), GoodsLooks().size());
    EXPECT_EQ(cargo.size(), GoodsLooks().size());
    EXPECT_EQ(FindGoodsLook("Purple"), nullptr);
}

}  // namespace
}  // namespace fi::testing
