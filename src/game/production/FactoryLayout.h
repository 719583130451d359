#pragma once
// Where a factory's parts sit under its root (the head under child 0 is the building's, see
// BuildingLayout.h):
//   root
//     1 the stock holder
//         0 the stock root: the stock level holder of stock level L at L-1; each holder's children are
//           marker groups, and each group's child 0 holds output markers
//         1 input 1, whose child 0 is the input-1 marker group (one- and two-input factories)
//         2 input 2, whose child 0 is the input-2 marker group (two-input factories)
//     2 the speed tier models, the model of speed level L at L-1
#include "game/LayoutPath.h"

namespace FactoryLayout {

inline constexpr int kStockHolder = 1;      // under the root; child 0 is the building's base
inline constexpr int kTierModels = 2;       // under the root
inline constexpr int kStockRoot = 0;        // under the stock holder
inline constexpr int kFirstInput = 1;       // under the stock holder: input 1, then input 2
inline constexpr int kInputMarkerGroup = 0; // under an input
inline constexpr int kOutputMarkerRow = 0;  // under a marker group of a stock level holder

inline fi::Transform* StockRootOf(fi::Transform* root) { return LayoutPath::PartAt(root, kStockHolder, kStockRoot); }
inline fi::Transform* StockLevelHolderOf(fi::Transform* stockRoot, int stockLevel) {
    return LayoutPath::PartAt(stockRoot, stockLevel - 1);
}
// The child of a stock level holder's marker group that holds its output markers.
inline fi::Transform* OutputMarkerRowOf(fi::Transform* markerGroup) {
    return LayoutPath::PartAt(markerGroup, kOutputMarkerRow);
}
// The marker group of input 1 or 2.
inline fi::Transform* InputMarkerGroupOf(fi::Transform* root, int input) {
    return LayoutPath::PartAt(root, kStockHolder, kFirstInput + input - 1, kInputMarkerGroup);
}
inline fi::Transform* TierModelsOf(fi::Transform* root) { return LayoutPath::PartAt(root, kTierModels); }

}  // namespace FactoryLayout
