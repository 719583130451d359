#include "game/goods/GoodsLook.h"

namespace {
constexpr fi::Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// The strong palette varies lightness as well as hue: dark vermillion, mid bluish green, deep blue,
// bright yellow and pale turquoise stay at least 30 CIELAB units apart under every simulation.
constexpr std::array<GoodsLook, kGoodsKindCount> kLooks{{
    {"Red", "Ship_Red(Clone)", "sphere", "circle", Hex(0xd8423a), Hex(0xb23a00)},
    {"Green", "Ship_Green(Clone)", "cone", "triangle", Hex(0x4cb050), Hex(0x0a9a70)},
    {"Blue", "Ship_Blue(Clone)", "box", "square", Hex(0x3f7fd8), Hex(0x1a1f70)},
    {"Yellow", "Ship_Yellow(Clone)", "diamond", "diamond", Hex(0xe8c132), Hex(0xffd02a)},
    {"Biruza", "Ship_Biruza(Clone)", "hexagon", "hexagon", Hex(0x2ec4c0), Hex(0xb8fbff)},
}};
}  // namespace

const std::array<GoodsLook, kGoodsKindCount>& GoodsLooks() { return kLooks; }

const GoodsLook* FindGoodsLook(std::string_view kind) {
    for (const GoodsLook& look : kLooks)
        if (look.kind == kind) return &look;
    return nullptr;
}
