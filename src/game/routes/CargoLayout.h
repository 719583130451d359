#pragma once
// Where a cargo model's parts sit (a copy of a factory's ship template, carried by a carrier slot):
//   cargo model
//     0 the body
//         1 the stock holder
//             0 the stock marker group, whose children are the stock markers in loading order
//         4 the money effect
#include "game/LayoutPath.h"

namespace CargoLayout {

inline constexpr int kBody = 0;               // under the cargo model
inline constexpr int kStockHolder = 1;        // under the body
inline constexpr int kStockMarkerGroup = 0;   // under the stock holder
inline constexpr int kMoneyEffect = 4;        // under the body

inline fi::Transform* BodyOf(fi::Transform* cargo) { return LayoutPath::PartAt(cargo, kBody); }
inline fi::Transform* StockMarkerGroupOf(fi::Transform* cargo) {
    return LayoutPath::PartAt(cargo, kBody, kStockHolder, kStockMarkerGroup);
}
inline fi::Transform* MoneyEffectOf(fi::Transform* cargo) { return LayoutPath::PartAt(cargo, kBody, kMoneyEffect); }

}  // namespace CargoLayout
