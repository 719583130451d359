#pragma once
// Where the upgrade panel's parts sit:
//   each cost label: children 0, 1 and 2 the decorations of the three cost forms (below 1000, 1000 to
//   9999, 10000 and more), one shown; children 3, 4 and 5 the preset places of the label in those forms
//   the speed row (parent of Speed_Lvl_Text): child 6 moves to child 8's place at speed level 9 and to
//   child 7's otherwise
#include "game/LayoutPath.h"

namespace UpgradePanelLayout {

inline constexpr int kCostForms = 3;
inline constexpr int kFirstCostPreset = 3;
inline constexpr int kCostLabelChildren = kFirstCostPreset + kCostForms;
inline constexpr int kSpeedRowMoved = 6;
inline constexpr int kSpeedRowUsualPlace = 7;
inline constexpr int kSpeedRowLevel9Place = 8;

inline fi::Transform* CostDecorationOf(fi::Transform* label, int form) { return LayoutPath::PartAt(label, form); }
inline fi::Transform* CostPresetOf(fi::Transform* label, int form) {
    return LayoutPath::PartAt(label, kFirstCostPreset + form);
}
inline fi::Transform* SpeedRowMovedOf(fi::Transform* row) { return LayoutPath::PartAt(row, kSpeedRowMoved); }
inline fi::Transform* SpeedRowPlaceOf(fi::Transform* row, int speedLevel) {
    return LayoutPath::PartAt(row, speedLevel == 9 ? kSpeedRowLevel9Place : kSpeedRowUsualPlace);
}

}  // namespace UpgradePanelLayout
