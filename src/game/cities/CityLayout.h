#pragma once
// Where a city's parts sit under its root (the head under child 0 is the building's, see
// BuildingLayout.h):
//   root
//     1 the level models: the building model of city level L at L-1, only the current one active
//         0 of each model: the anchor the floating label group stands at
//     3 → 1 → 0 → 1 the three-digit marker: a demand counter showing three digits stands at its local X
// and beside the income label: the income holder's parent holds at 1, 2 and 3 the income position
// markers for two-digit, three-digit and thousands incomes.
#include "game/LayoutPath.h"

namespace CityLayout {

inline constexpr int kLevelModels = 1;      // under the root
inline constexpr int kLabelAnchor = 0;      // under a level model
inline constexpr int kTwoDigitIncome = 1;   // under the income holder's parent; three digits at 2, thousands at 3
inline constexpr int kThreeDigitIncome = 2;
inline constexpr int kThousandsIncome = 3;

inline fi::Transform* LevelModelOf(fi::Transform* root, int level) {
    return LayoutPath::PartAt(root, kLevelModels, level - 1);
}
inline fi::Transform* LabelAnchorOf(fi::Transform* root, int level) {
    return LayoutPath::PartAt(LevelModelOf(root, level), kLabelAnchor);
}
inline fi::Transform* ThreeDigitMarkerOf(fi::Transform* root) { return LayoutPath::PartAt(root, 3, 1, 0, 1); }
// `form` is one of kTwoDigitIncome, kThreeDigitIncome and kThousandsIncome.
inline fi::Transform* IncomeMarkerOf(fi::Transform* markersParent, int form) {
    return LayoutPath::PartAt(markersParent, form);
}

}  // namespace CityLayout
