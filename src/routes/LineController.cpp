#include "routes/LineController.h"

FI_DEFINE_TYPE(LineController)

void LineController::Reflect(fi::TypeBuilder<LineController>& t) {}
