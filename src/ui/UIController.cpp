#include "ui/UIController.h"

FI_DEFINE_TYPE(UIController)

void UIController::Reflect(fi::TypeBuilder<UIController>& t) {}

// Panel fill operations that FactorySC::UI_Visual_Void calls (the panel writes its labels here).
void UIController::UI_Lvl_Visual_Void(int32_t, int32_t, int32_t) {}
void UIController::UI_Cost_Void_Visual_Void(int32_t, int32_t, int32_t) {}
void UIController::UI_Value_Void_Visual_Void(float, int32_t, int32_t, float, int32_t, int32_t) {}
