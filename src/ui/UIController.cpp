#include "ui/UIController.h"

FI_DEFINE_TYPE(UIController)

void UIController::Reflect(fi::TypeBuilder<UIController>& t) {}
