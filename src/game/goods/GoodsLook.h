#pragma once
// How each kind of goods looks wherever it appears (carriers' cargo, factory stock and input markers,
// city demand rows, the upgrade panel's title): a shape of its own, so kinds are told apart without
// colour, and two palettes, the usual one and a stronger one for colour-blind players whose kinds stay
// apart under deuteranopia, protanopia and tritanopia.
#include <array>
#include <string_view>

#include "platform/core/Math.h"

struct GoodsLook {
    std::string_view kind;       // "Red", "Green", "Blue", "Yellow", "Biruza"
    std::string_view cargoName;  // the carried cargo model's name, "Ship_Red(Clone)"
    std::string_view meshShape;  // the 3D marker's shape
    std::string_view symbol;     // the flat symbol on screen and its name: "circle", "triangle", ...
    fi::Color usual;
    fi::Color strong;            // the colour-blind palette
};

inline constexpr int kGoodsKindCount = 5;

/// The five kinds, in the order Red, Green, Blue, Yellow, Biruza.
const std::array<GoodsLook, kGoodsKindCount>& GoodsLooks();
/// The kind named `kind`, or none.
const GoodsLook* FindGoodsLook(std::string_view kind);

